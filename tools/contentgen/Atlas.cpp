/*
 * Collects named images and turns them into one shared texture page plus an XML list that says
 * where each image landed. The constructor and add only store paths and pictures; all the work
 * happens in write, which pads each image, lets stb_rect_pack place the rects, draws the images at
 * their places and hands both results to the ContentTree. Add the images before calling write,
 * which leaves the atlas itself unchanged.
 */
#include "Atlas.h"

#include <Kelvane/Core/Logger.h>

#include "ContentTree.h"
#include "XmlText.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>

namespace PondleContent
{
    namespace
    {
        const int kPadding = 2;
        const int kMaxPage = 2048;

        // The page side pair that holds every rect, or false; fills the rects' places.
        bool pack(std::vector<stbrp_rect>& rects, int& width, int& height)
        {
            // Each try that fails doubles one side, so the sizes run 64x64, 128x64, 128x128,
            // 256x128 and on to 2048x2048.
            for (width = 64, height = 64; width <= kMaxPage && height <= kMaxPage;)
            {
                // The packer works inside this array without owning it, so it must outlive the
                // context. One node per column of the page lets it place rects at exact pixel
                // widths.
                std::vector<stbrp_node> nodes(static_cast<size_t>(width));
                stbrp_context context;
                stbrp_init_target(&context, width, height, nodes.data(), width);
                if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())))
                    return true;
                if (height < width)
                    height *= 2;
                else
                    width *= 2;
            }
            return false;
        }
    } // namespace

    Atlas::Atlas(std::string listPath, std::string pagePath, std::string textureBasePath)
        : mListPath(std::move(listPath)), mPagePath(std::move(pagePath)), mBasePath(std::move(textureBasePath))
    {
    }

    void Atlas::add(const std::string& name, Canvas image)
    {
        mImages.emplace_back(name, std::move(image));
    }

    std::vector<std::string> Atlas::names() const
    {
        std::vector<std::string> out;
        for (const auto& image : mImages)
            out.push_back(image.first);
        return out;
    }

    bool Atlas::write(ContentTree& tree) const
    {
        std::vector<stbrp_rect> rects(mImages.size());
        for (size_t i = 0; i < mImages.size(); ++i)
        {
            // The id leads from a placed rect back to its image and name.
            rects[i].id = static_cast<int>(i);
            // Padding goes on both sides: a 60x60 image asks for 64x64, and neighbours stay at
            // least 4 clear pixels apart.
            rects[i].w = mImages[i].second.width() + 2 * kPadding;
            rects[i].h = mImages[i].second.height() + 2 * kPadding;
        }
        int width = 0, height = 0;
        if (!pack(rects, width, height))
        {
            Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "%s does not fit one page\n",
                                    mListPath.c_str());
            return false;
        }
        Canvas page(width, height);
        XmlText xml;
        xml.open("ImageList",
                 {{"imgSize", pair(float(width), float(height))}, {"file", mPagePath}, {"textureBasePath", mBasePath}});
        for (const stbrp_rect& rect : rects)
        {
            const auto& image = mImages[static_cast<size_t>(rect.id)];
            // Steps past the padding, so the list gives the image's own corner and size.
            const int x = rect.x + kPadding, y = rect.y + kPadding;
            page.draw(image.second, x, y);
            xml.leaf("Image", {{"name", image.first},
                               {"rect", pair(float(x), float(y)) + " " +
                                            pair(float(image.second.width()), float(image.second.height()))},
                               {"offset", "0 0"}});
        }
        return tree.write(mPagePath, page.encodePNG()) && tree.write(mListPath, xml.str());
    }
} // namespace PondleContent
