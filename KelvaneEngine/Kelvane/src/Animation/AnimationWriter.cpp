/*
 * Serializes a list of animations into a string, either as XML text or as binary records. Both
 * writers walk the same nesting, from the file to its animations, then each animation's node
 * tracks and after them its sprite tracks. They share the curve slot numbering, with one table
 * that maps slots to XML attributes and one that maps them to binary flags, and both give a track
 * that turns about z only its short form. XML joins the prefix to each curve name, while binary
 * stores the prefix once per track. The output has to match what
 * Animation::createAnimationFromXmlNode and Animation::createAnimationFromBinary read.
 */
#include <Kelvane/Animation/AnimationWriter.h>

#include <cstdint>
#include <cstdio>

#include <Kelvane/Animation/AnimationBinary.h>
#include <Kelvane/IO/BinaryWriter.h>
#include <Kelvane/Core/StringHelper.h>

namespace Kelvane
{
    namespace
    {
        typedef NodeAnimationTrack WriterNodeTrack;

        // XML attribute per curve slot, in slot order.
        const char* const WRITER_XML_CURVE_ATTRIBUTES[WriterNodeTrack::CS_Count] = {
            "posXRelCurvePath",   "posYRelCurvePath",   "posZRelCurvePath",   "scaleXRelCurvePath",
            "scaleYRelCurvePath", "scaleZRelCurvePath", "angleXRelCurvePath", "angleYRelCurvePath",
            "angleZRelCurvePath", "skewRelCurvePath",   "pivotXRelCurvePath", "pivotYRelCurvePath",
            "pivotZRelCurvePath"};

        // Binary curve flag per curve slot, in slot order; the single angle flag 0x40 stands in for angle z.
        const unsigned WRITER_BINARY_FLAGS[WriterNodeTrack::CS_Count] = {
            0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x80, 0x100, 0x200, 0x2000, 0x400, 0x800, 0x1000};
        // Written in place of 0x200 when turnsAboutZOnly holds. The two must not appear together,
        // because the reader ignores 0x200 whenever 0x40 is set and expects no name for it.
        const unsigned WRITER_SINGLE_ANGLE_FLAG = 0x40;

        // A track with no angle curves at all gives false, so it gets neither the single angle
        // flag nor "angleRelCurvePath".
        bool turnsAboutZOnly(const AnimationWriter::NodeTrack& track)
        {
            return track.curves[WriterNodeTrack::CS_AngleX].empty() &&
                   track.curves[WriterNodeTrack::CS_AngleY].empty() &&
                   !track.curves[WriterNodeTrack::CS_AngleZ].empty();
        }

        // Works in one pass over the input, so the ampersands it writes aren't escaped a second
        // time. Apostrophes pass through unchanged, which is enough because animationXmlAttribute
        // puts values in double quotes.
        std::string escapeAnimationXml(const std::string& text)
        {
            std::string out;
            for (char c : text)
            {
                switch (c)
                {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default: out += c;
                }
            }
            return out;
        }

        // Nine significant digits bring every float back exactly.
        std::string animationXmlNumber(float value)
        {
            // The longest results have a sign, nine digits, a point and an exponent, about 15
            // characters, so 32 bytes leave room. As examples, 30 prints as 30 and 0.1f as
            // 0.100000001.
            char buffer[32];
            std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(value));
            return buffer;
        }

        // The leading space lets calls be chained directly after an element name. Only the value
        // is escaped; the name must already be valid XML.
        std::string animationXmlAttribute(const char* name, const std::string& value)
        {
            return std::string(" ") + name + "=\"" + escapeAnimationXml(value) + "\"";
        }
    }

    std::string AnimationWriter::writeXml(const File& file)
    {
        // The root element has to be the name held in AnimationXml::ROOT_NAME, which the reader
        // passes when it opens the document.
        std::string xml = "<?xml version=\"1.0\"?>\n<Animations";
        if (!file.curveCollection.empty())
            xml += animationXmlAttribute("curveCollection", file.curveCollection);
        xml += ">\n";
        for (const AnimationRecord& animation : file.animations)
        {
            xml += "  <Animation" + animationXmlAttribute("name", animation.name) +
                   animationXmlAttribute("fps", animationXmlNumber(animation.fps)) +
                   animationXmlAttribute("forceFPS", animation.forceFPS ? "true" : "false") + ">\n";
            for (const NodeTrack& track : animation.nodeTracks)
            {
                xml += "    <NodeAnimationTrack" + animationXmlAttribute("node", track.bone);
                const bool singleAngle = turnsAboutZOnly(track);
                for (int slot = 0; slot < WriterNodeTrack::CS_Count; ++slot)
                {
                    // An unused slot gets no attribute, and the XML reader takes an absent
                    // attribute as an empty path.
                    if (track.curves[slot].empty())
                        continue;
                    const char* name = (singleAngle && slot == WriterNodeTrack::CS_AngleZ)
                                           ? "angleRelCurvePath"
                                           : WRITER_XML_CURVE_ATTRIBUTES[slot];
                    // The XML form has no place for a prefix, so reading the file back yields full
                    // paths and the split between prefix and name is gone.
                    xml += animationXmlAttribute(name, StringHelper::appendPath(track.prefix, track.curves[slot]));
                }
                xml += "/>\n";
            }
            for (const SpriteTrack& track : animation.spriteTracks)
            {
                xml += "    <SpriteAnimationTrack" + animationXmlAttribute("sprite", track.sprite) + ">\n";
                for (const SpriteAnimationTrack::SpriteAnimationEvent& event : track.events)
                    xml += "      <SpriteAnimationEvent" +
                           animationXmlAttribute("time", animationXmlNumber(event.time)) +
                           animationXmlAttribute("animationName", event.animationName) +
                           animationXmlAttribute("loops", event.loops ? "true" : "false") +
                           animationXmlAttribute("singleFrame", event.singleFrame ? "true" : "false") +
                           animationXmlAttribute("playOffset", animationXmlNumber(event.playOffset)) + "/>\n";
                xml += "    </SpriteAnimationTrack>\n";
            }
            xml += "  </Animation>\n";
        }
        xml += "</Animations>\n";
        return xml;
    }

    // The file header is the magic number, the version, the animation count and the curve
    // collection name, which is written even when it is empty. One record per animation follows.
    std::string AnimationWriter::writeBinary(const File& file)
    {
        BasicBinaryWriter writer;
        writer.writeU32(AnimationBinary::MAGIC);
        writer.writeU32(AnimationBinary::VERSION);
        writer.writeU32(static_cast<uint32_t>(file.animations.size()));
        writer.writeString(file.curveCollection);
        for (const AnimationRecord& animation : file.animations)
        {
            // Taken before the name, so the stored size covers the name and the size field as well
            // as the body. A record that starts at offset 100 and ends at 260 stores 160.
            const size_t start = writer.getOffset();
            writer.writeString(animation.name);
            const size_t sizeAt = writer.getOffset();
            writer.writeU32(0); // the record size, known once the record is written
            writer.writeF32(animation.fps);
            writer.writeU32(animation.forceFPS ? 1u : 0u);
            writer.writeU32(static_cast<uint32_t>(animation.nodeTracks.size()));
            for (const NodeTrack& track : animation.nodeTracks)
            {
                const bool singleAngle = turnsAboutZOnly(track);
                // Names go in ascending flag order, which is not slot order (skew's flag is the highest).
                std::vector<std::pair<unsigned, std::string>> named;
                unsigned flags = 0;
                for (int slot = 0; slot < WriterNodeTrack::CS_Count; ++slot)
                {
                    if (track.curves[slot].empty())
                        continue;
                    // A track with only an angle z and a skew curve ends up with flags 0x2040,
                    // while one that also has angle x gets 0x2280.
                    const unsigned flag = (singleAngle && slot == WriterNodeTrack::CS_AngleZ)
                                              ? WRITER_SINGLE_ANGLE_FLAG
                                              : WRITER_BINARY_FLAGS[slot];
                    flags |= flag;
                    named.push_back(std::make_pair(flag, track.curves[slot]));
                }
                writer.writeString(track.bone);
                // The flags must come before the names, since they are how the reader knows the
                // number of names and what each is for.
                writer.writeU32(flags);
                writer.writeString(track.prefix);
                // Sorts by trying each flag in turn. For skew and pivot x, the list holds 0x2000
                // before 0x400 because skew has the lower slot, but this loop writes the pivot x
                // name first. Each flag occurs at most once per track, so the number of names
                // equals the number of set bits.
                for (unsigned mask = 1; mask <= 0x2000; mask <<= 1)
                    for (const std::pair<unsigned, std::string>& entry : named)
                        if (entry.first == mask)
                            writer.writeString(entry.second);
            }
            writer.writeU32(static_cast<uint32_t>(animation.spriteTracks.size()));
            for (const SpriteTrack& track : animation.spriteTracks)
            {
                writer.writeString(track.sprite);
                writer.writeU32(static_cast<uint32_t>(track.events.size()));
                for (const SpriteAnimationTrack::SpriteAnimationEvent& event : track.events)
                {
                    writer.writeString(event.animationName);
                    writer.writeF32(event.playOffset);
                    writer.writeF32(event.time);
                    writer.writeU16(event.singleFrame ? 1 : 0);
                    writer.writeU16(event.loops ? 1 : 0);
                }
            }
            // Fills in the placeholder now that the end of the record is known; the write position
            // at this point is that end.
            writer.patchU32(sizeAt, static_cast<uint32_t>(writer.getOffset() - start));
        }
        // The string carries raw bytes, zero bytes among them, so its length and not a terminator
        // marks the end.
        return writer.toString();
    }
}
