// Reading a puppet-show file, one top-level node per update. The file is content that may come from a download:
// every number is checked to be finite, sizes are bounded before anything is allocated, and an entry that lacks a
// required attribute is left out with a line naming the file.
#include <Pondle/Screens/ParallaxPuppetShow.h>

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Animation/NodeAnimationTrack.h>
#include <Kelvane/Animation/NumericAnimationTrack.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Animation/SkeletonActorCueAnimationTrack.h>
#include <Kelvane/Animation/SpriteAnimationTrack.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>
#include <Kelvane/Graphics/Sprites/SpriteManager.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Utilities/PlatformManager.h>

namespace Pondle
{
    namespace
    {
        const char* const kChannel = "PQXPondle";
        const char* const kRootName = "PuppetShow";
        // Node names are cut to this many characters.
        const size_t kMaxNodeName = 47;

        // Returns the node itself when it already is an element, otherwise the next sibling that
        // is one, or null at the end. The text nodes libxml2 makes from the whitespace between
        // tags, and comments, are stepped over this way, so loops advance with
        // firstElementFrom(child->next) and not with child->next alone.
        xmlNode* firstElementFrom(xmlNode* node)
        {
            while (node && node->type != XML_ELEMENT_NODE)
                node = node->next;
            return node;
        }

        // The comparison is exact and case-sensitive, so "scene" does not match "Scene". The node
        // must not be null.
        bool isNamed(const xmlNode* node, const char* name)
        {
            return std::string(reinterpret_cast<const char*>(node->name)) == name;
        }

        // Calls `read` for every element child of `list` named `name`; other children are ignored.
        template <typename Read>
        void forEachChild(xmlNode* list, const char* name, Read read)
        {
            // The callback runs before the loop steps on, and the loop then reads child->next, so
            // a callback must not unlink or free the node it is given.
            for (xmlNode* child = firstElementFrom(list->children); child; child = firstElementFrom(child->next))
                if (isNamed(child, name))
                    read(child);
        }

        bool finite(float value) { return std::isfinite(value); }

        // "%f" into `out`; false for no number or one that is not finite.
        bool scanFloat(const std::string& text, float& out)
        {
            // The number is scanned into a local so that `out` stays untouched on failure. Text
            // after the number is ignored: "12px" reads as 12. "inf" and "nan" are accepted by
            // sscanf, and the finite check is what turns them away.
            float value = 0.0f;
            if (std::sscanf(text.c_str(), "%f", &value) != 1 || !finite(value))
                return false;
            out = value;
            return true;
        }

        // Reads two numbers separated by whitespace, so "3 -4.5" gives (3, -4.5) while "3" alone
        // or "3,4" fails. As in scanFloat, `out` is written only when both numbers are usable.
        bool scanPair(const std::string& text, Kelvane::Vector2& out)
        {
            float x = 0.0f;
            float y = 0.0f;
            if (std::sscanf(text.c_str(), "%f %f", &x, &y) != 2 || !finite(x) || !finite(y))
                return false;
            out = Kelvane::Vector2(x, y);
            return true;
        }

        // Width over height from "w:h" (two ints) or a float; false unless it comes out finite and above 0.
        bool scanAspect(const std::string& text, float& out)
        {
            float aspect = 0.0f;
            // A colon selects the ratio form: "16:9" gives 16 / 9, about 1.778. Without one the
            // text is read as a plain float, so "1.5" gives 1.5.
            if (text.find(':') != std::string::npos)
            {
                int w = 0;
                int h = 0;
                // A zero height is refused before the division; "4:0" ends here.
                if (std::sscanf(text.c_str(), "%d:%d", &w, &h) != 2 || h == 0)
                    return false;
                aspect = static_cast<float>(w) / static_cast<float>(h);
            }
            else if (!scanFloat(text, aspect))
                return false;
            // Written as a negated comparison so that NaN fails too. "0:9" and "-4:3" stop here,
            // whereas "-4:-3" passes because its quotient is positive. Callers can divide by any
            // aspect that gets through.
            if (!(aspect > 0.0f) || !finite(aspect))
                return false;
            out = aspect;
            return true;
        }

        // The attributes of one entry of the file. Required values that are missing or unusable are reported
        // once, naming the file, and mark the entry incomplete; optional ones fall back to their defaults.
        class EntryReader
        {
        public:
            // The file name is held by reference, so the string passed in must outlive the reader.
            // The readers in this file pass the member mPath.
            EntryReader(xmlNode* node, const std::string& file) : mNode(node), mFile(file) {}

            // Tests presence alone: an attribute with an empty or unreadable value still counts as
            // there.
            bool has(const char* name) const { return xmlHasProp(mNode, reinterpret_cast<const xmlChar*>(name)); }

            // Returns false and leaves `out` alone when the attribute is absent. An attribute that
            // is present but empty succeeds with an empty string, so requiredText accepts it as
            // well.
            bool text(const char* name, std::string& out) const
            {
                // xmlGetProp hands back a newly allocated string that the caller owns, so it is
                // copied into `out` and then released with xmlFree.
                xmlChar* value = xmlGetProp(mNode, reinterpret_cast<const xmlChar*>(name));
                if (!value)
                    return false;
                out = reinterpret_cast<const char*>(value);
                xmlFree(value);
                return true;
            }

            // Like the other required readers, this returns a placeholder when the value is
            // missing, here an empty string, and records the failure. The caller may go on reading
            // further attributes but must test complete() before using the results.
            std::string requiredText(const char* name)
            {
                std::string value;
                if (!text(name, value))
                    _missing(name);
                return value;
            }
            // Yields 0 when the attribute is absent or not a finite number. That 0 cannot be told
            // from a real 0 except through complete().
            float requiredFloat(const char* name)
            {
                std::string value;
                float number = 0.0f;
                if (!text(name, value) || !scanFloat(value, number))
                    _missing(name);
                return number;
            }
            Kelvane::Vector2 requiredPair(const char* name)
            {
                std::string value;
                Kelvane::Vector2 pair;
                if (!text(name, value) || !scanPair(value, pair))
                    _missing(name);
                return pair;
            }
            // "%d" stops at the first character that is not part of an integer, so "3.7" reads as
            // 3.
            int requiredInt(const char* name)
            {
                std::string value;
                int number = 0;
                if (!text(name, value) || std::sscanf(value.c_str(), "%d", &number) != 1)
                    _missing(name);
                return number;
            }
            // Only absence marks the entry incomplete. The parse runs in either case, and its
            // result for an absent attribute has to be dropped by way of complete().
            bool requiredBool(const char* name)
            {
                if (!has(name))
                    _missing(name);
                return Kelvane::WidgetHelper::_parseBool(mNode, name);
            }

            // The optional readers are const and never touch mComplete. The fallback is returned
            // without a log line, so a mistyped optional value looks just like an absent one.
            std::string optionalText(const char* name, const std::string& fallback) const
            {
                std::string value;
                return text(name, value) ? value : fallback;
            }
            // The fallback covers both an absent attribute and one that does not scan, so "abc"
            // with a fallback of 1 gives 1.
            float optionalFloat(const char* name, float fallback) const
            {
                std::string value;
                float number = fallback;
                return text(name, value) && scanFloat(value, number) ? number : fallback;
            }
            Kelvane::Vector2 optionalPair(const char* name, const Kelvane::Vector2& fallback) const
            {
                std::string value;
                Kelvane::Vector2 pair = fallback;
                return text(name, value) && scanPair(value, pair) ? pair : fallback;
            }
            int optionalInt(const char* name, int fallback) const
            {
                std::string value;
                int number = fallback;
                return text(name, value) && std::sscanf(value.c_str(), "%d", &number) == 1 ? number : fallback;
            }
            bool optionalBool(const char* name, bool fallback) const
            {
                return has(name) ? Kelvane::WidgetHelper::_parseBool(mNode, name) : fallback;
            }
            // The result is the fallback unless the text passes scanAspect, so it is above 0 and
            // finite whenever the fallback is.
            float optionalAspect(const char* name, float fallback) const
            {
                std::string value;
                float aspect = fallback;
                return text(name, value) && scanAspect(value, aspect) ? aspect : fallback;
            }

            /// Marks the entry unusable for a reason of the caller's (`what` names the attribute).
            void reject(const char* what) { _missing(what); }
            /// True when every required value was usable; otherwise the entry has been reported.
            bool complete() const { return mComplete; }

        private:
            void _missing(const char* name)
            {
                // Only the first problem of an entry is logged. Later calls find mComplete already
                // false, so a reject() that follows a missing value adds no second line.
                if (mComplete)
                    Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR,
                                            "%s: a %s without a usable \"%s\" is left out\n", mFile.c_str(),
                                            reinterpret_cast<const char*>(mNode->name), name);
                mComplete = false;
            }

            // Borrowed from the parsed document, so a reader must not be kept past the xmlFreeDoc
            // in _finishReading.
            xmlNode* mNode;
            const std::string& mFile;
            bool mComplete = true;
        };

        // The four corners "x y;x y;x y;x y"; all (0, 0) unless the text holds exactly four usable pairs.
        void readQuadPoints(const std::string& text, Kelvane::Vector2 (&corners)[4])
        {
            // The pairs are collected in a local array and copied out only after all four have
            // scanned. With "0 0;1 0;x;0 1" the third piece fails and the caller's corners keep
            // what they held before, instead of being half replaced.
            const std::vector<std::string> pieces = Kelvane::StringHelper::split(text, ';');
            Kelvane::Vector2 read[4];
            if (pieces.size() != 4)
                return;
            for (int i = 0; i < 4; ++i)
                if (!scanPair(pieces[i], read[i]))
                    return;
            std::copy(read, read + 4, corners);
        }

        // Case is ignored, so "Once" and "once" are the same. Every other word, including the
        // empty text passed when the attribute is absent, means the sound plays.
        int soundStateFromText(const std::string& text)
        {
            const std::string word = Kelvane::StringHelper::toLower(text);
            if (word == "once")
                return Kelvane::SkeletonActor::ASS_BeganOnly;
            if (word == "off")
                return Kelvane::SkeletonActor::ASS_Silent;
            return Kelvane::SkeletonActor::ASS_Play;
        }
    }

    // ---- the file and its top-level nodes ----

    void ParallaxPuppetShow::_loadFromXml(const std::string& path)
    {
        // mPath doubles as the mark that a read was begun. It is not cleared on failure, so an
        // object whose load failed refuses another file as well.
        if (!mPath.empty())
        {
            // A second read would leave the first one's document behind.
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "Puppet show %s is already read; %s is not\n",
                                    mPath.c_str(), path.c_str());
            return;
        }
        // Set before the read is requested, because the callback and the functions it calls put
        // mPath into their messages.
        mPath = path;
        Kelvane::FileManager::getInstancePtr()->readFile(
            path, Kelvane::CreateMemberCallbackPtr(*this, &ParallaxPuppetShow::_gotXmlFile), Kelvane::PropertyList(),
            Kelvane::FileManager::PP_ExactName);
    }

    void ParallaxPuppetShow::_gotXmlFile(void* params)
    {
        // The buffer in the parameters is released here on both the failing and the succeeding
        // path, and the pointer is nulled so that the caller's structure does not keep a dead
        // address.
        auto* read = static_cast<Kelvane::FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != Kelvane::FileManager::RC_Success || !read->buffer)
        {
            delete[] read->buffer;
            read->buffer = nullptr;
            _fail("it cannot be read");
            return;
        }
        xmlDoc* document = Kelvane::XMLDocument::parseContent(read->buffer, read->length);
        // The text is needed only for parsing. From here on the document tree is the source for
        // everything that is read.
        delete[] read->buffer;
        read->buffer = nullptr;
        xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
        if (!root)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR, "ERROR! no root element in XML\n");
        }
        else if (!isNamed(root, kRootName))
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR,
                                    "ERROR! Xml file root(%s) does not match '%s' in XML\n",
                                    reinterpret_cast<const char*>(root->name), kRootName);
            root = nullptr;
        }
        if (!root)
        {
            // mDocument has not been set yet, so _finishReading would not free this tree; it has
            // to be freed here. A file with the wrong root element takes this path, while a parse
            // that gave no document has nothing to free.
            if (document)
                xmlFreeDoc(document);
            _fail("it is not a puppet show");
            return;
        }
        mDocument = document;
        // The reading of the document counts as one pending load, which _finishReading takes off
        // again. The count must be set before the first node is parsed, since that call already
        // finishes the read when the root has one child element or none.
        mPendingLoads = 1;
        mCurrentNode = firstElementFrom(root->children);
        _parseNextNodeFromXml();
    }

    // Handles one top-level node and moves mCurrentNode on to the next. Nodes are taken in file
    // order, and some depend on earlier ones: Choreography looks up its elements by name, so
    // Elements has to come before it. A node with an unknown name is passed over but still uses up
    // one call.
    void ParallaxPuppetShow::_parseNextNodeFromXml()
    {
        xmlNode* node = mCurrentNode;
        // Reached when the root holds no elements at all, in which case the read finishes without
        // storing anything.
        if (!node)
        {
            _finishReading();
            return;
        }
        if (isNamed(node, "Scene"))
            _readScene(node);
        else if (isNamed(node, "Elements"))
            _readElements(node);
        else if (isNamed(node, "CameraMoves"))
            _readCameraMoves(node);
        else if (isNamed(node, "Transitions"))
            _readTransitions(node);
        else if (isNamed(node, "Choreography"))
            _readChoreography(node);
        else if (isNamed(node, "AnimationCues"))
            _readAnimationCues(node);
        else if (isNamed(node, "ColorCues"))
            _readColorCues(node);
        else if (isNamed(node, "VisibilityCues"))
            _readVisibilityCues(node);
        mCurrentNode = firstElementFrom(node->next);
        // The end is noticed in the same call that read the last node, so no extra call is needed
        // to finish. `node` must not be used after this, because the document it belongs to is
        // freed.
        if (!mCurrentNode)
            _finishReading();
    }

    // Frees the tree and clears both pointers into it, then gives up the document's share of
    // mPendingLoads. _doneLoading runs here only if that brings the count to 0. The function must
    // run once for each read, or the count goes wrong.
    void ParallaxPuppetShow::_finishReading()
    {
        if (mDocument)
            xmlFreeDoc(mDocument);
        mDocument = nullptr;
        mCurrentNode = nullptr;
        if (--mPendingLoads == 0)
            _doneLoading();
    }

    // Only the first failure is logged and acted on. It also withdraws a start that was requested
    // while the file was still loading.
    void ParallaxPuppetShow::_fail(const char* reason)
    {
        if (mFailed)
            return;
        mFailed = true;
        mStartRequested = false;
        Kelvane::Logger::printf(kChannel, Kelvane::Logger::ERROR,
                                "Error loading ParallaxPuppetShow config file %s: %s\n", mPath.c_str(), reason);
    }

    // ---- "Scene" ----

    void ParallaxPuppetShow::_readScene(xmlNode* list)
    {
        // Children are read in file order, which matters for CameraCurves: it applies to the main
        // camera known at that moment.
        for (xmlNode* child = firstElementFrom(list->children); child; child = firstElementFrom(child->next))
        {
            if (isNamed(child, "Camera"))
                _readCamera(child);
            else if (isNamed(child, "CameraCurves"))
                _readCameraCurves(child);
            else if (isNamed(child, "RenderBuffer"))
                _readRenderBuffer(child);
            else if (isNamed(child, "Duration"))
            {
                EntryReader entry(child, mPath);
                const float value = entry.requiredFloat("value");
                // An unusable value leaves mDuration as it was. When several Duration nodes are
                // usable, the last one wins.
                if (entry.complete())
                    mDuration = value;
            }
        }
    }

    void ParallaxPuppetShow::_readCamera(xmlNode* node)
    {
        EntryReader entry(node, mPath);
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The default aspect is that of the screen, with 1 standing in when the screen height is
        // not above 0, so that there is no division by zero.
        const float aspect = entry.optionalAspect("aspect", screen.y > 0.0f ? screen.x / screen.y : 1.0f);
        Kelvane::Vector2 size;
        float length = 0.0f;
        // "size" takes precedence over "height", and "height" over "width"; the missing side comes
        // from the aspect. With an aspect of 2, a height of 300 gives 600 by 300, and a width of
        // 600 gives the same.
        if (entry.has("size"))
            size = entry.requiredPair("size");
        else if (entry.has("height"))
        {
            length = entry.requiredFloat("height");
            size = Kelvane::Vector2(aspect * length, length);
        }
        else if (entry.has("width"))
        {
            length = entry.requiredFloat("width");
            size = Kelvane::Vector2(length, length / aspect);
        }
        // A camera without an area would make a projection of nothing.
        if (!(size.x > 0.0f && size.y > 0.0f) || !finite(size.x) || !finite(size.y))
            entry.reject("size");
        // Nothing is stored for a bad camera, and mMainCamera stays as it was even if this entry
        // was marked as the main one.
        if (!entry.complete())
            return;
        const Kelvane::Vector2 position = entry.optionalPair("pos", Kelvane::Vector2(0.0f, 0.0f));
        SceneCamera& scene = _storeCamera(entry.optionalText("name", "CAMERA"), Kelvane::Camera(position, size));
        // Only the presence of the attribute counts, and a later camera that carries it takes
        // over. The address is kept, so the storage behind _storeCamera must not move its entries
        // when more cameras are added.
        if (entry.has("isMainCamera"))
            mMainCamera = &scene;
    }

    void ParallaxPuppetShow::_readCameraCurves(xmlNode* node)
    {
        if (!mMainCamera)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN,
                                    "%s: camera curves before the main camera are ignored\n", mPath.c_str());
            return;
        }
        EntryReader entry(node, mPath);
        const std::string x = entry.requiredText("pos_x");
        const std::string y = entry.requiredText("pos_y");
        const std::string height = entry.requiredText("height");
        // All three curves are needed. If one is missing the camera keeps the animation manager it
        // had, because the old one is deleted only after this check.
        if (!entry.complete())
            return;
        SceneCamera& scene = *mMainCamera;
        // A second CameraCurves node for the same camera replaces the first. Deleting a null
        // pointer does nothing, so the first time needs no test.
        delete scene.animationManager;
        scene.animationManager = new Kelvane::AnimationManager();
        Kelvane::Animation* animation = scene.animationManager->createAnimation("CAMERA");
        // Pairs each curve text with the field its track writes to. The tracks are given addresses
        // inside the SceneCamera, so that object has to stay in place for as long as its animation
        // manager is in use.
        const std::pair<float*, const std::string*> targets[] = {
            {&scene.animatedX, &x}, {&scene.animatedY, &y}, {&scene.animatedHeight, &height}};
        for (const auto& target : targets)
        {
            auto* track = new Kelvane::NumericAnimationTrack();
            track->setFloatTarget(target.first);
            track->loadCurve(*target.second);
            animation->addNumericTrack(track);
        }
    }

    void ParallaxPuppetShow::_readRenderBuffer(xmlNode* node)
    {
        EntryReader entry(node, mPath);
        const float aspect = entry.optionalAspect("aspect", 1.0f);
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const float scale = Kelvane::PlatformManager::getInstancePtr()->mScreenScale;
        // Without either size attribute the buffer takes the screen size as it is, with no screen
        // scale applied.
        Kelvane::Vector2 size = screen;
        if (entry.has("sizeByScreenWidthPercent"))
        {
            // Despite the attribute's name the value is a fraction, where 1 is the full width. On
            // a screen 1000 wide with a scale of 2, a value of 0.5 gives a width of 1000, and an
            // aspect of 2 then makes the height 500.
            const float width = entry.requiredFloat("sizeByScreenWidthPercent") * screen.x * scale;
            size = Kelvane::Vector2(width, width / aspect);
        }
        else if (entry.has("sizeByScreenHeightPercent"))
        {
            const float height = entry.requiredFloat("sizeByScreenHeightPercent") * screen.y * scale;
            size = Kelvane::Vector2(aspect * height, height);
        }
        // Bounded before anything is allocated: a hostile file could ask for gigabytes.
        const float limit = static_cast<float>(MAX_RENDER_BUFFER_SIZE);
        // The negated form also rejects NaN, for which every comparison is false. The lower bound
        // of 1 matters because the cast below truncates: 0.9 would become a buffer 0 pixels wide,
        // while 640.9 becomes 640.
        if (!(size.x >= 1.0f && size.y >= 1.0f && size.x <= limit && size.y <= limit))
            entry.reject("size");
        if (entry.complete())
            _setupRenderBuffer(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    // ---- "Elements" ----

    void ParallaxPuppetShow::_readElements(xmlNode* list)
    {
        forEachChild(list, "Element", [this](xmlNode* node) { _readElement(node); });
    }

    // Checks everything the element's type requires first, and only then stores the element and
    // hands it to the reader for its type. An incomplete entry therefore leaves nothing behind in
    // mElements.
    void ParallaxPuppetShow::_readElement(xmlNode* node)
    {
        EntryReader entry(node, mPath);
        const int type = _stringToElementType(entry.requiredText("type"));
        const std::string name = entry.requiredText("name");
        std::string sourceCamera;
        std::string quadPoints;
        // These values are asked for only to mark the entry incomplete if one is absent;
        // _readSkeletonElement reads them again. An attribute that becomes required there must be
        // added here too, or the element is stored before the lack is noticed.
        if (type == ET_SKELETON)
        {
            entry.requiredText("skeletonFile");
            entry.requiredText("animFile");
            entry.requiredText("sceneName");
        }
        else if (type == ET_CAMERA_QUAD)
        {
            sourceCamera = entry.requiredText("camera");
            quadPoints = entry.requiredText("quadPoints");
        }
        if (!entry.complete())
            return;

        // The element is built in place with its default values and filled through the reference.
        // emplace returns a plain iterator, so the container keeps duplicates: two entries of the
        // same name are both stored.
        auto stored = mElements.emplace(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple());
        ShowElement& element = stored->second;
        element.type = type;
        // Depth is clamped to the range from -MAX_DEPTH to MAX_DEPTH instead of being rejected, so
        // an extreme value still gives an element at the limit.
        element.depth = std::max(-MAX_DEPTH, std::min(MAX_DEPTH, entry.optionalFloat("depth", 0.0f)));
        element.layerBias = entry.optionalInt("layer_bias", 0);
        element.visible = entry.optionalBool("visible", true);
        if (type == ET_SKELETON)
            _readSkeletonElement(node, element, name);
        else if (type == ET_CAMERA_QUAD)
        {
            element.sourceCamera = sourceCamera;
            readQuadPoints(quadPoints, element.quadPoints);
        }
        else
            _readSpriteElement(node, element, name);
    }

    // "spriteFile" is tried before "spriteImage", and the second is ignored when both are given.
    // With neither, the element stays in the list with no node set here, which
    // _readElementAnimation allows for.
    void ParallaxPuppetShow::_readSpriteElement(xmlNode* node, ShowElement& element, const std::string& name)
    {
        EntryReader entry(node, mPath);
        const Kelvane::Vector2 position = entry.optionalPair("pos", Kelvane::Vector2(0.0f, 0.0f));
        // Angles are written in degrees in the file and turned into radians here, so 180 becomes
        // about 3.1416.
        const float angle = entry.optionalFloat("angle", 0.0f) * Kelvane::MathConstants::DEG_TO_RAD;
        const Kelvane::Vector2 scale = entry.optionalPair("scale", Kelvane::Vector2(1.0f, 1.0f));
        std::string file;
        if (entry.text("spriteFile", file))
        {
            // A file that cannot be read still gives a (bare) instance, which draws nothing.
            Kelvane::SpriteManager* sprites = Kelvane::SpriteManager::getInstancePtr();
            Kelvane::SharedPtr<Kelvane::SpriteInstance> instance =
                sprites->getSpriteInstance(file, Kelvane::SharedPtr<Kelvane::Callback>());
            instance->setName(name.substr(0, kMaxNodeName));
            instance->setLocalPosition2D(position);
            instance->setLocalAngleZ(angle);
            // Sprite files are drawn y downward; the stage's y runs upward.
            instance->setLocalScale2D(Kelvane::Vector2(scale.x, -scale.y));
            // The element holds just a raw pointer, so this shared pointer is what keeps the
            // instance alive on the show's side. Keying it by that raw pointer lets
            // _readElementAnimation get the shared pointer back for its sprite track.
            mSpriteInstances[instance.get()] = instance;
            element.node = instance.get();
        }
        else if (entry.text("spriteImage", file))
        {
            Kelvane::SharedPtr<Kelvane::Texture> texture = Kelvane::TextureManager::getManager()->getTexture(file);
            const Kelvane::Vector2 real = texture->getRealSize();
            // The default height is negated, so a texture of 64 by 32 gives (64, -32). A "size"
            // from the file is used as written, sign included.
            const Kelvane::Vector2 size = entry.optionalPair("size", Kelvane::Vector2(real.x, -real.y));
            auto* sprite = new Kelvane::Sprite(name, texture, position, size, angle, "IDLE", 0);
            sprite->setLocalScale2D(scale);
            element.node = sprite;
        }
    }

    void ParallaxPuppetShow::_readSkeletonElement(xmlNode* node, ShowElement& element, const std::string& name)
    {
        EntryReader entry(node, mPath);
        auto* actor = new Kelvane::SkeletonActor();
        // _readElement has already made sure that the three required attributes are present on
        // this same node, so complete() is not tested again here.
        actor->loadSkeletonWithAnimationDescriptions(name, entry.requiredText("skeletonFile"),
                                                     entry.requiredText("animFile"));
        actor->init(entry.optionalPair("pos", Kelvane::Vector2(0.0f, 0.0f)), entry.requiredText("sceneName"),
                    entry.optionalPair("scale", Kelvane::Vector2(1.0f, 1.0f)), false);
        element.actor = actor;
        // The element's node is the actor's skeleton, which is what the movement curves of a
        // choreography are applied to. It is taken only after the skeleton has been loaded and
        // initialised.
        element.node = actor->mSkeleton;
    }

    // ---- the cue lists ----

    void ParallaxPuppetShow::_readCameraMoves(xmlNode* list)
    {
        forEachChild(list, "CameraMove", [this](xmlNode* node) {
            EntryReader entry(node, mPath);
            CameraMove move;
            const float time = entry.requiredFloat("time");
            move.cameraName = entry.requiredText("cameraName");
            move.startPosition = entry.requiredPair("startPos");
            move.duration = entry.requiredFloat("duration");
            // A duration of 0 is accepted; only negative ones are refused.
            if (move.duration < 0.0f)
                entry.reject("duration");
            if (!entry.complete())
                return;
            // Without "endPos" the camera ends where it started, so a move can change the height
            // alone.
            move.endPosition = entry.optionalPair("endPos", move.startPosition);
            // Any height that is not above 0 keeps the camera's size.
            const float start = entry.optionalFloat("startHeight", -1.0f);
            move.startHeight = start > 0.0f ? start : -1.0f;
            // The end height defaults to the start height. With startHeight 600 and no endHeight
            // both are 600; with only endHeight 300 the start is -1 and the end is 300.
            const float end = entry.optionalFloat("endHeight", move.startHeight);
            move.endHeight = end > 0.0f ? end : -1.0f;
            mCameraMoves.emplace(time, move);
        });
    }

    void ParallaxPuppetShow::_readTransitions(xmlNode* list)
    {
        forEachChild(list, "Transition", [this](xmlNode* node) {
            EntryReader entry(node, mPath);
            TransitionData cue;
            const float time = entry.requiredFloat("time");
            cue.type = _stringToTransitionType(entry.requiredText("type"));
            cue.duration = entry.requiredFloat("duration");
            if (!entry.complete())
                return;
            // A Property lacking its name or value is reported and skipped on its own through its
            // own reader, and the transition is still stored with the remaining ones. The capture
            // of `cue` by reference works because forEachChild has made all its calls by the time
            // it returns.
            forEachChild(node, "Property", [this, &cue](xmlNode* property) {
                EntryReader setting(property, mPath);
                const std::string key = setting.requiredText("name");
                const std::string value = setting.requiredText("value");
                if (setting.complete())
                    cue.properties.setValueForKey(key, Kelvane::Property(value));
            });
            mTransitions.emplace(time, cue);
        });
    }

    void ParallaxPuppetShow::_readChoreography(xmlNode* list)
    {
        forEachChild(list, "ElementAnimation", [this](xmlNode* node) { _readElementAnimation(node); });
    }

    // Builds one named animation for an element already read. Movement events are gathered into a
    // pair of curves for a single node track, while sprite and skeleton events go straight to the
    // track that fits the element's type.
    void ParallaxPuppetShow::_readElementAnimation(xmlNode* node)
    {
        EntryReader entry(node, mPath);
        const std::string animationName = entry.requiredText("name");
        const std::string elementName = entry.requiredText("element");
        if (!entry.complete())
            return;
        // The lookup happens at read time, so the element has to appear earlier in the file than
        // its animation.
        ShowElement* element = findElement(elementName);
        if (!element)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN,
                                    "%s: animation %s names no element %s yet; it is ignored\n", mPath.c_str(),
                                    animationName.c_str(), elementName.c_str());
            return;
        }
        // The manager is created with the element's first animation and shared by the later ones.
        if (!element->animationManager)
            element->animationManager = new Kelvane::AnimationManager();
        Kelvane::Animation* animation = element->animationManager->createAnimation(animationName);

        Kelvane::SharedPtr<Kelvane::Curve> x(new Kelvane::LinearCurve());
        Kelvane::SharedPtr<Kelvane::Curve> y(new Kelvane::LinearCurve());
        // `moves` tells whether the curves hold keys yet. Until it is true lastEnd means nothing,
        // so a first movement may start at any time, even a negative one.
        bool moves = false;
        float lastEnd = 0.0f;
        // A sprite made from an image has no instance: its track plays nothing.
        Kelvane::SharedPtr<Kelvane::SpriteInstance> instance;
        if (Kelvane::SpriteInstance* drawn = _spriteInstanceOf(*element))
            instance = mSpriteInstances[drawn];
        // At most one of these two tracks exists, depending on the type. The null one is how the
        // event branches below recognise an event that does not suit the element.
        auto* spriteTrack = element->type == ET_SPRITE ? new Kelvane::SpriteAnimationTrack(instance) : nullptr;
        auto* cueTrack = element->type == ET_SKELETON ? new Kelvane::SkeletonActorCueAnimationTrack(element->actor)
                                                      : nullptr;

        for (xmlNode* child = firstElementFrom(node->children); child; child = firstElementFrom(child->next))
        {
            EntryReader event(child, mPath);
            if (isNamed(child, "Movement"))
            {
                // For example, after a movement from 0 to 2 seconds, one that starts at 2 is
                // rejected because its first key would share the time of the last key; one that
                // starts at 2.5 is accepted.
                const float time = event.requiredFloat("time");
                const Kelvane::Vector2 from = event.requiredPair("startPos");
                const Kelvane::Vector2 to = event.requiredPair("endPos");
                const float duration = event.requiredFloat("duration");
                // The curves need keys in strictly increasing time.
                if (event.complete() && (!(duration > 0.0f) || (moves && !(time > lastEnd))))
                    event.reject("time");
                if (!event.complete())
                    continue;
                // Each movement adds two keys per axis. A time of 1 and a duration of 2 from (0,
                // 0) to (10, 4) give x the keys (1, 0) and (3, 10), and y the keys (1, 0) and (3,
                // 4).
                x->addCurveKey(Kelvane::CurveKey(time, from.x));
                x->addCurveKey(Kelvane::CurveKey(time + duration, to.x));
                y->addCurveKey(Kelvane::CurveKey(time, from.y));
                y->addCurveKey(Kelvane::CurveKey(time + duration, to.y));
                lastEnd = time + duration;
                moves = true;
            }
            else if (isNamed(child, "SpriteAnimation"))
            {
                // An event of the wrong kind is logged and skipped; the other events of this
                // animation are still read.
                if (!spriteTrack)
                {
                    Kelvane::Logger::printf(
                        kChannel, Kelvane::Logger::ERROR,
                        "ERROR!  SpriteAnimation event added to an element that is not a sprite! (%s)\n",
                        elementName.c_str());
                    continue;
                }
                const float time = event.requiredFloat("time");
                const std::string anim = event.requiredText("anim");
                const bool loop = event.requiredBool("loop");
                if (event.complete())
                    spriteTrack->addSpriteAnimationEvent(time, anim, loop, 0.0f, false);
            }
            else if (isNamed(child, "SkeletonAnimation"))
            {
                if (!cueTrack)
                {
                    Kelvane::Logger::printf(
                        kChannel, Kelvane::Logger::ERROR,
                        "ERROR!  SkeletonAnimation event added to an element that is not a skeleton! (%s)\n",
                        elementName.c_str());
                    continue;
                }
                const float time = event.requiredFloat("time");
                // A pause needs nothing but its time, so it is dealt with before "anim" and "mode"
                // are asked for; otherwise it would be reported as incomplete.
                if (Kelvane::StringHelper::toLower(event.optionalText("type", "")) == "pause")
                {
                    if (event.complete())
                        cueTrack->addAnimationPauseEvent(time);
                    continue;
                }
                const std::string anim = event.requiredText("anim");
                const int mode = event.requiredInt("mode");
                // The range is checked before the cast below, so that the track receives only
                // values between the first and last playback mode used here. If "mode" was already
                // found missing, this adds no second message.
                if (mode < Kelvane::APM_PlayOnce || mode > Kelvane::APM_PingPong)
                    event.reject("mode");
                if (!event.complete())
                    continue;
                cueTrack->addAnimationEvent(time, anim, static_cast<Kelvane::AnimationPlaybackMode>(mode),
                                            event.optionalInt("loops", -1), event.optionalBool("immediatePause", false),
                                            event.optionalBool("crossFade", true),
                                            soundStateFromText(event.optionalText("soundState", "")),
                                            event.optionalFloat("offset", 0.0f));
            }
        }

        // Without movements, or for an element that has no node, the curves are simply released by
        // their shared pointers.
        if (moves && element->node)
        {
            // Tangents depend on the neighbouring keys, so they are computed after the last key
            // has been added.
            x->computeTangents();
            y->computeTangents();
            auto* track = new Kelvane::NodeAnimationTrack(element->node);
            // Only x and y are animated; the third position curve is the empty one.
            track->setCurvePosition(x, y, Kelvane::CurveManager::EmptyCurve);
            animation->addNodeTrack(track);
        }
        // The track is handed over even when it received no events, so the animation has it in
        // every case and it is not left without a holder.
        if (spriteTrack)
            animation->addSpriteTrack(spriteTrack);
        if (cueTrack)
            animation->addSkeletonActorCueTrack(cueTrack);
    }

    void ParallaxPuppetShow::_readAnimationCues(xmlNode* list)
    {
        forEachChild(list, "Cue", [this](xmlNode* node) {
            EntryReader entry(node, mPath);
            AnimationCue cue;
            const float time = entry.requiredFloat("time");
            // The names are not looked up here, unlike in _readElementAnimation, so a cue may
            // stand in the file before the element or animation it refers to.
            cue.elementName = entry.requiredText("element");
            cue.animationName = entry.requiredText("name");
            if (entry.complete())
                mAnimationCues.emplace(time, cue);
        });
    }

    void ParallaxPuppetShow::_readColorCues(xmlNode* list)
    {
        forEachChild(list, "Cue", [this](xmlNode* node) {
            EntryReader entry(node, mPath);
            ColorCue cue;
            const float time = entry.requiredFloat("time");
            cue.elementName = entry.requiredText("element");
            // The colour is parsed before the entry is known to be complete; when the attribute is
            // missing, the test below discards the result.
            cue.color = Kelvane::Color::parseColorFromString(entry.requiredText("color"));
            if (entry.complete())
                mColorCues.emplace(time, cue);
        });
    }

    void ParallaxPuppetShow::_readVisibilityCues(xmlNode* list)
    {
        forEachChild(list, "Cue", [this](xmlNode* node) {
            EntryReader entry(node, mPath);
            VisibilityCue cue;
            const float time = entry.requiredFloat("time");
            cue.elementName = entry.requiredText("element");
            // The state must be spelled out: a cue without "visible" is left out instead of being
            // taken as show or hide.
            cue.visible = entry.requiredBool("visible");
            if (entry.complete())
                mVisibilityCues.emplace(time, cue);
        });
    }
}
