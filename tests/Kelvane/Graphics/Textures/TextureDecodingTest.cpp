/*
 * Runs the decoding functions on bytes in memory, without a GL context.
 * processImageBufferAndMakePOT() first converts single pixels, where tables pin down clipping,
 * greyscale, multiplying and packing, and then small images, which show the padding and who owns
 * the result. loadKELT() and loadPVR() are checked for returning a pointer into the caller's bytes
 * and for leaving the width alone when they refuse a file. decodeCommonImage() is tested against a
 * limit on the size that a header may claim.
 */
#include <Kelvane/Graphics/Textures/TextureDecoding.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostileFiles.h"
#include "ImageFiles.h"

using namespace Kelvane;

namespace
{
    // One row for the pixel converter. The tables fill it by position, so moving or inserting a
    // field shifts the values of every row. A row checks either expected or expected16, depending
    // on whether its colour space takes four bytes or two.
    struct ConvertCase
    {
        const char* what;
        Color in;
        TextureInMemoryColorspace colorspace;
        ProcessImageOptions options;
        ProcessImageAlpha alpha;
        float alphaClip;
        Color clipColor;
        float tolerance;
        // Factors for red, green, blue and alpha in that order; 1 leaves a channel as it is.
        float multipliers[4];
        float factor;
        Color expected;       // colour space 0
        uint16_t expected16;  // colour spaces 1 to 3
    };

    const Color BLACK(0, 0, 0, 255);

    // One pixel through the converter; 1 x 1 is already a power of two.
    std::vector<unsigned char> convert(const ConvertCase& c)
    {
        unsigned char pixel[4] = {c.in.r, c.in.g, c.in.b, c.in.a};
        TextureBuffer buffer{pixel, 0, PIA_Straight, 1, 1};
        unsigned char* out = processImageBufferAndMakePOT(buffer, c.colorspace, PIBO_None, c.options, c.alpha,
                                                          c.alphaClip, c.clipColor, c.tolerance, c.multipliers[0],
                                                          c.multipliers[1], c.multipliers[2], c.multipliers[3], c.factor);
        // The result is copied before its buffer is released, and only as many bytes as one output
        // pixel holds. The converter may return its input, here an array on the stack, which must
        // not reach delete[].
        const size_t size = bytesPerPixel(c.colorspace);
        std::vector<unsigned char> result(out, out + size);
        if (out != pixel)
            delete[] out;
        return result;
    }
}

TEST(ProcessImageBuffer, PremultiplyClipGreyAndMultiplyInFourBytes)
{
    // Premultiplied values are cut, not rounded: 10 * 64 / 255 = 2.5 gives 2. A pixel is clipped
    // to zeros when its alpha is below the clip, as 64 / 255 = 0.25 is below 0.5, and its colour
    // is near the clip colour. Near is judged by squared length: 0, 0, 100 and 100, 0, 0 both have
    // 10000 and match even at tolerance 1.
    const ConvertCase cases[] = {
        {"straight copy", {200, 100, 50, 128}, TIMC_R8G8B8A8, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1,
         {200, 100, 50, 128}, 0},
        {"premultiplied", {200, 100, 50, 128}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0, BLACK, 0, {1, 1, 1, 1}, 1,
         {100, 50, 25, 128}, 0},
        {"opaque unchanged", {200, 100, 50, 255}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0, BLACK, 0,
         {1, 1, 1, 1}, 1, {200, 100, 50, 255}, 0},
        {"transparent", {200, 100, 50, 0}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0, BLACK, 0, {1, 1, 1, 1}, 1,
         {0, 0, 0, 0}, 0},
        // d = 300 against the black clip colour; tolerance 10 allows 300.
        {"clipped near clip colour", {10, 10, 10, 64}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0.5f, BLACK, 10,
         {1, 1, 1, 1}, 1, {0, 0, 0, 0}, 0},
        {"beyond tolerance", {10, 10, 10, 64}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0.5f, BLACK, 9,
         {1, 1, 1, 1}, 1, {2, 2, 2, 64}, 0},
        {"alpha above clip", {10, 10, 10, 200}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0.5f, BLACK, 10,
         {1, 1, 1, 1}, 1, {7, 7, 7, 200}, 0},
        {"clip compares magnitudes", {0, 0, 100, 64}, TIMC_R8G8B8A8, PIO_None, PIA_Premultiply, 0.5f,
         {100, 0, 0, 255}, 1, {1, 1, 1, 1}, 1, {0, 0, 0, 0}, 0},
        {"greyscale", {100, 200, 50, 255}, TIMC_R8G8B8A8, PIO_Greyscale, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1,
         {153, 153, 153, 255}, 0},
        {"greyscale with factor", {100, 200, 50, 255}, TIMC_R8G8B8A8, PIO_Greyscale, PIA_Straight, 0, BLACK, 0,
         {1, 1, 1, 1}, 0.5f, {76, 76, 76, 255}, 0},
        {"colour multiply", {100, 200, 50, 255}, TIMC_R8G8B8A8, PIO_ColorMultiply, PIA_Straight, 0, BLACK, 0,
         {0.5f, 1, 2, 1}, 1, {50, 200, 100, 255}, 0},
        {"multiply keeps low eight bits", {200, 10, 10, 255}, TIMC_R8G8B8A8, PIO_ColorMultiply, PIA_Straight, 0,
         BLACK, 0, {2, 1, 1, 1}, 1, {144, 10, 10, 255}, 0},
        {"multiplied alpha premultiplies", {100, 100, 100, 255}, TIMC_R8G8B8A8, PIO_ColorMultiply, PIA_Straight, 0,
         BLACK, 0, {1, 1, 1, 0.5f}, 1, {49, 49, 49, 127}, 0},
    };
    // Multiplying does not stop at 255: 200 * 2 = 400 leaves 400 - 256 = 144. Halving alpha 255
    // gives 127, and the colour follows with 100 * 127 / 255 = 49.8, cut to 49, although that row
    // asks for straight alpha. Greyscale is weighted, since the plain mean of 100, 200 and 50
    // would be 116 and not 153.
    for (const ConvertCase& c : cases)
    {
        const std::vector<unsigned char> out = convert(c);
        EXPECT_EQ(Color(out[0], out[1], out[2], out[3]), c.expected) << c.what;
    }
}

TEST(ProcessImageBuffer, PacksSixteenBitColourSpacesByTopBits)
{
    // In the truncating 565 row, 135 >> 3 = 16, 67 >> 2 = 16 and 33 >> 3 = 4 make 0x8000 + 0x0200
    // + 0x0004 = 0x8204. The alpha bit of 5551 is not simply the top bit of alpha, for 129 sets it
    // and 128 does not. In the 4444 greyscale row grey 153 is 0x99 and leaves a 9; premultiplied
    // it would be 76, or 0x4C, and leave a 4.
    const ConvertCase cases[] = {
        {"565 white", {255, 255, 255, 255}, TIMC_R5G6B5, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {}, 0xFFFF},
        {"565 red", {255, 0, 0, 255}, TIMC_R5G6B5, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {}, 0xF800},
        {"565 green", {0, 255, 0, 255}, TIMC_R5G6B5, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {}, 0x07E0},
        {"565 blue", {0, 0, 255, 255}, TIMC_R5G6B5, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {}, 0x001F},
        {"565 truncates", {135, 67, 33, 255}, TIMC_R5G6B5, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {},
         0x8204},
        {"565 no rounding", {7, 3, 7, 255}, TIMC_R5G6B5, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {}, 0},
        {"5551 alpha 129", {255, 0, 0, 129}, TIMC_R5G5B5A1, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {},
         0xF801},
        {"5551 alpha 128", {0, 255, 0, 128}, TIMC_R5G5B5A1, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {},
         0x07C0},
        {"5551 blue opaque", {0, 0, 255, 255}, TIMC_R5G5B5A1, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {},
         0x003F},
        {"5551 premultiplied", {255, 255, 255, 128}, TIMC_R5G5B5A1, PIO_None, PIA_Premultiply, 0, BLACK, 0,
         {1, 1, 1, 1}, 1, {}, 0x8420},
        {"4444", {255, 128, 64, 32}, TIMC_R4G4B4A4, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {}, 0xF842},
        {"4444 nibbles", {17, 34, 51, 68}, TIMC_R4G4B4A4, PIO_None, PIA_Straight, 0, BLACK, 0, {1, 1, 1, 1}, 1, {},
         0x1234},
        // The two-byte path only premultiplies when asked to.
        {"4444 greyscale straight", {100, 200, 50, 128}, TIMC_R4G4B4A4, PIO_Greyscale, PIA_Straight, 0, BLACK, 0,
         {1, 1, 1, 1}, 1, {}, 0x9998},
        {"4444 clipped", {10, 10, 10, 64}, TIMC_R4G4B4A4, PIO_None, PIA_Premultiply, 0.5f, BLACK, 10, {1, 1, 1, 1}, 1,
         {}, 0x0000},
    };
    for (const ConvertCase& c : cases)
    {
        const std::vector<unsigned char> out = convert(c);
        uint16_t packed = 0;
        // memcpy reads the two bytes as a native 16-bit value without needing the vector's bytes
        // to be aligned for it.
        std::memcpy(&packed, out.data(), 2);
        EXPECT_EQ(packed, c.expected16) << c.what << std::hex << " got 0x" << packed;
    }
}

TEST(ProcessImageBuffer, EnlargesToPowersOfTwoWithTransparentBlack)
{
    // Three columns grow to four while two rows are enough already. Rows therefore move apart: the
    // fourth input pixel becomes the fifth output pixel, behind the padding at index 3.
    std::vector<Color> image = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255},
                                {10, 11, 12, 255}, {13, 14, 15, 255}, {16, 17, 18, 255}};
    const std::vector<Color> original = image;
    TextureBuffer buffer{reinterpret_cast<unsigned char*>(image.data()), 0, PIA_Straight, 3, 2};
    unsigned char* out = processImageBufferAndMakePOT(buffer, TIMC_R8G8B8A8, PIBO_None, PIO_None, PIA_Straight, 0,
                                                      BLACK, 0, 1, 1, 1, 1, 1);
    // Has to stop the test, because the delete[] below would otherwise be applied to the vector's
    // own memory.
    ASSERT_NE(out, buffer.data);
    const Color* padded = reinterpret_cast<const Color*>(out);
    const std::vector<Color> expected = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {0, 0, 0, 0},
                                         {10, 11, 12, 255}, {13, 14, 15, 255}, {16, 17, 18, 255}, {0, 0, 0, 0}};
    EXPECT_EQ(std::vector<Color>(padded, padded + 8), expected);
    EXPECT_EQ(image, original);
    delete[] out;

    // Sixteen-bit output is always a new buffer, padded with zeros.
    out = processImageBufferAndMakePOT(buffer, TIMC_R5G6B5, PIBO_None, PIO_None, PIA_Straight, 0, BLACK, 0, 1, 1, 1,
                                       1, 1);
    uint16_t packed[8];
    std::memcpy(packed, out, sizeof(packed));
    EXPECT_EQ(packed[3], 0);
    EXPECT_EQ(packed[7], 0);
    EXPECT_EQ(packed[0], static_cast<uint16_t>(((1 >> 3) << 11) | ((2 >> 2) << 5) | (3 >> 3)));
    delete[] out;
}

TEST(ProcessImageBuffer, WorksInPlaceOnlyWhenAllowed)
{
    std::vector<Color> image(4, Color(100, 100, 100, 128));
    TextureBuffer buffer{reinterpret_cast<unsigned char*>(image.data()), 0, PIA_Straight, 2, 2};
    // A 2 x 2 image at four bytes per pixel needs neither padding nor packing, so the input itself
    // is rewritten and returned: 100 * 128 / 255 = 50.2 gives 50. The memory still belongs to
    // image and must not be deleted.
    unsigned char* out = processImageBufferAndMakePOT(buffer, TIMC_R8G8B8A8, PIBO_None, PIO_None, PIA_Premultiply, 0,
                                                      BLACK, 0, 1, 1, 1, 1, 1);
    EXPECT_EQ(out, buffer.data);
    EXPECT_EQ(image[3], Color(50, 50, 50, 128));

    // The image holds premultiplied values by now and PIA_Straight leaves them alone, so the
    // forced copy must match all 4 * 4 = 16 bytes. This buffer is the caller's to delete.
    out = processImageBufferAndMakePOT(buffer, TIMC_R8G8B8A8, PIBO_ForceNewBuffer, PIO_None, PIA_Straight, 0, BLACK,
                                       0, 1, 1, 1, 1, 1);
    EXPECT_NE(out, buffer.data);
    EXPECT_EQ(std::memcmp(out, image.data(), 16), 0);
    delete[] out;

    TextureBuffer empty{nullptr, 0, PIA_Straight, 2, 2};
    EXPECT_EQ(processImageBufferAndMakePOT(empty, TIMC_R8G8B8A8, PIBO_None, PIO_None, PIA_Straight, 0, BLACK, 0, 1, 1,
                                           1, 1, 1),
              nullptr);
}

TEST(ProcessImageBuffer, NextPowerOfTwo)
{
    // A power of two maps to itself, 1 included, while one step beyond it, as with 1025, doubles
    // the size.
    const unsigned cases[][2] = {{1, 1}, {2, 2}, {3, 4}, {60, 64}, {64, 64}, {100, 128}, {1025, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(nextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(LoadKELT, ReadsHeaderAndRejectsWhatDoesNotFit)
{
    const std::vector<Color> pixels(6, Color(1, 2, 3, 4));
    const std::string good = PondleTest::encodeKeltexRGBA(3, 2, pixels); // padded to 4 x 2
    // The file stores the padded rows, so a 3 x 2 image takes 16 + 32 = 48 bytes although its
    // header keeps the width of 3.
    ASSERT_EQ(good.size(), 16u + 4 * 2 * 4);
    {
        std::string bytes = good;
        int width = 0, height = 0;
        TextureInMemoryColorspace colorspace = TIMC_R4G4B4A4;
        unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[0]);
        // The result points into the bytes passed in, just behind the 16-byte header. There is
        // nothing to free, but the bytes must outlive the use of the pixels.
        EXPECT_EQ(loadKELT(data, bytes.size(), width, height, colorspace), data + 16);
        EXPECT_EQ(width, 3);
        EXPECT_EQ(height, 2);
        EXPECT_EQ(colorspace, TIMC_R8G8B8A8);
    }
    struct Bad
    {
        const char* what;
        std::string bytes;
    };
    std::string wrongMagic = good;
    wrongMagic[0] = 'X';
    std::string badColorspace = good;
    badColorspace[5] = 4;
    std::string zeroWidth = good;
    zeroWidth[6] = zeroWidth[7] = 0;
    // The last two rows are one byte short. Stored as 4 x 2, the image needs 32 bytes at four
    // bytes per pixel and 16 at two, so 15 are refused.
    const Bad bad[] = {
        {"magic", wrongMagic},
        {"version 2", PondleTest::encodeKeltex(3, 2, 0, good.substr(16), 2)},
        {"colour space", badColorspace},
        {"zero width", zeroWidth},
        {"short header", good.substr(0, 10)},
        {"one pixel byte short", good.substr(0, good.size() - 1)},
        {"16-bit pixels short", PondleTest::encodeKeltex(3, 2, 1, std::string(15, '\0'))},
    };
    for (const Bad& b : bad)
    {
        std::string bytes = b.bytes;
        int width = -1, height = -1;
        TextureInMemoryColorspace colorspace = TIMC_R4G4B4A4;
        EXPECT_EQ(loadKELT(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), width, height, colorspace),
                  nullptr)
            << b.what;
        // The width still at -1 shows that a refused file does not write it.
        EXPECT_EQ(width, -1) << b.what;
    }
}

TEST(LoadPVR, FormatsUploadSizesAndTruncation)
{
    struct Case
    {
        const char* what;
        int width, height;
        unsigned format;
        bool alpha;
        uint32_t dataLength;
        size_t dataBytes;
        unsigned expectedFormat;
        unsigned expectedUploadSize;
    };
    // Sizes count blocks of 8 bytes, each covering 4 x 4 pixels at 4 bpp and 8 x 4 at 2 bpp. A 64
    // x 32 image thus takes 16 * 8 * 8 = 1024 or 8 * 8 * 8 = 512 bytes. At least two blocks are
    // counted each way, so 4 x 4 pixels take 32 bytes and not 8.
    const Case good[] = {
        {"4 bpp with alpha", 64, 32, 0x19, true, 1024, 1024, 0x8C02, 16 * 8 * 8},
        {"4 bpp opaque", 64, 32, 0x19, false, 1024, 1024, 0x8C00, 16 * 8 * 8},
        {"2 bpp with alpha", 64, 32, 0x18, true, 512, 512, 0x8C03, 8 * 8 * 8},
        {"2 bpp opaque", 64, 32, 0x18, false, 512, 512, 0x8C01, 8 * 8 * 8},
        {"small images use 2 x 2 blocks", 4, 4, 0x19, true, 32, 32, 0x8C02, 2 * 2 * 8},
        {"data length 0 uploads nothing", 64, 64, 0x19, true, 0, 0, 0x8C02, 0},
    };
    for (const Case& c : good)
    {
        std::string bytes = PondleTest::encodePVR(c.width, c.height, c.format, c.alpha, c.dataLength,
                                                  std::string(c.dataBytes, '\x55'));
        unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[0]);
        int width = 0, height = 0;
        // 99 is none of the expected sizes, so the 0 in the last row must have been written by
        // loadPVR().
        unsigned format = 0, uploadSize = 99;
        EXPECT_EQ(loadPVR(data, bytes.size(), width, height, format, uploadSize), data + 52) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        EXPECT_EQ(format, c.expectedFormat) << c.what;
        EXPECT_EQ(uploadSize, c.expectedUploadSize) << c.what;
    }

    const std::string valid = PondleTest::encodePVR(64, 32, 0x19, true, 1024, std::string(1024, '\0'));
    std::string wrongTag = valid;
    wrongTag[44] = 'Q';
    // In order: a changed byte in the tag, a format other than 0x18 and 0x19, a header one byte
    // short of 52, pixel data one byte short, and a width of zero.
    const std::string bad[] = {
        wrongTag,
        PondleTest::encodePVR(64, 32, 0x10, true, 1024, std::string(1024, '\0')),
        valid.substr(0, 51),
        valid.substr(0, valid.size() - 1),
        PondleTest::encodePVR(0, 32, 0x19, true, 0, ""),
    };
    for (const std::string& b : bad)
    {
        std::string bytes = b;
        int width = -1, height = -1;
        unsigned format = 0, uploadSize = 0;
        EXPECT_EQ(loadPVR(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size(), width, height, format,
                          uploadSize),
                  nullptr);
        EXPECT_EQ(width, -1);
    }
}

TEST(TextureDecodingTest, ImagesTooLargeForTheGLAreRefusedFromTheirHeaderBeforeDecoding)
{
    struct Case
    {
        const char* what;
        std::string file;
        const char* reason; // null: decodes
    };
    // The limit of 4096 applies after rounding up to a power of two: 4097 becomes 8192 and is
    // refused, while 4096 stays and is decoded. The TGA and GIF files are far too small for the
    // pixels they claim, so getting this reason means that the size was judged before the pixel
    // data.
    const Case cases[] = {
        {"18-byte TGA claiming 7000 x 7000", PondleTest::tgaClaiming(2, 7000, 7000, 0), "image too large"},
        {"28-byte RLE TGA claiming 7168 x 17920", PondleTest::tgaClaiming(10, 7168, 17920, 10), "image too large"},
        {"38-byte GIF claiming 30000 x 30000", PondleTest::gifClaiming(30000, 30000), "image too large"},
        {"PNG whose copy would be 8192 wide", PondleTest::encodePNG(4097, 1, std::vector<Color>(4097, Color::Red)),
         "image too large"},
        {"PNG of 4096 x 2", PondleTest::encodePNG(4096, 2, std::vector<Color>(8192, Color::Red)), nullptr},
    };
    for (const Case& c : cases)
    {
        int width = 0;
        int height = 0;
        const char* reason = "";
        unsigned char* pixels = decodeCommonImage(reinterpret_cast<const unsigned char*>(c.file.data()),
                                                  c.file.size(), 4096, width, height, reason);
        if (c.reason)
        {
            EXPECT_EQ(pixels, nullptr) << c.what;
            EXPECT_STREQ(reason, c.reason) << c.what;
        }
        else
        {
            EXPECT_NE(pixels, nullptr) << c.what << ": " << reason;
        }
        // Also runs with null for the refused files. These pixels are released through this
        // function, not with delete[] as the converter's buffers are.
        freeCommonImage(pixels);
    }
    // The same bound follows the GL's own limit.
    const std::string small = PondleTest::encodePNG(300, 1, std::vector<Color>(300, Color::Red));
    int width = 0;
    int height = 0;
    const char* reason = "";
    // 300 pixels are well within 4096 but not within 256, so the refusal follows the argument and
    // not a fixed bound.
    EXPECT_EQ(decodeCommonImage(reinterpret_cast<const unsigned char*>(small.data()), small.size(), 256, width, height,
                                reason),
              nullptr);
}
