// Loading a level object from its description file: shapes, sprites and default properties, then the level's
// own properties, then completion once every sprite file has arrived.

#include <Pondle/Interactive/InteractiveObject.h>

#include <cmath>
#include <map>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>

using Kelvane::FileManager;
using Kelvane::Logger;
using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::Vector2;
using Kelvane::XMLDocument;

namespace Pondle
{
    namespace
    {
        const char* const kLogChannel = "InteractiveObject";
        const char* const kRootName = "InteractiveObject";
        // The same value serves both ways: a file read's result is compared with it, and it is the
        // result handed to the done callback on success.
        const int RESULT_COMPLETE = 1;
        const int RESULT_INVALID_DESCRIPTION = 4;

        /// The callbacks of getDefaultProperties, one per path; a later request replaces the earlier one.
        std::map<std::string, Kelvane::SharedPtr<Kelvane::Callback>>& propertiesCallbacks()
        {
            // Being local, the map is built on the first call, so it does not depend on the order
            // in which static objects of different source files are initialised.
            static std::map<std::string, Kelvane::SharedPtr<Kelvane::Callback>> callbacks;
            return callbacks;
        }

        bool isFinite(const Vector2& v)
        {
            return std::isfinite(v.x) && std::isfinite(v.y);
        }

        /// A required numeric attribute of the element under `element`; false (logged) when absent or not finite.
        bool readRequiredVector(const XMLDocument::Iterator& element, const char* name, const std::string& file,
                                Vector2& out)
        {
            Property value;
            // The test for presence comes first, so the value is converted only when the attribute
            // was found. On failure `out` is left untouched.
            if (!element.getAttribute(name, value) || !isFinite(value.asVector2()))
            {
                Logger::printf(kLogChannel, Logger::ERROR, "%s: a %s element without a usable \"%s\" is left out\n",
                               file.c_str(), element.getNodeName().c_str(), name);
                return false;
            }
            out = value.asVector2();
            return true;
        }

        bool isYes(const std::string& text)
        {
            // Only these six spellings count as yes; "1", "on" or "yEs" give false.
            return text == "true" || text == "True" || text == "TRUE" || text == "yes" || text == "Yes" ||
                   text == "YES";
        }

        InteractiveObject::DrawLayer drawLayerFromText(const std::string& text)
        {
            // Case is ignored, so "MID" gives DL_Mid. Text that is neither "mid" nor "front",
            // including a misspelling, falls back to DL_Back.
            const std::string lower = Kelvane::StringHelper::toLower(text);
            if (lower == "mid")
                return InteractiveObject::DL_Mid;
            if (lower == "front")
                return InteractiveObject::DL_Front;
            return InteractiveObject::DL_Back;
        }

        /// Every Property of one DefaultProperties element into `out`; a later name replaces an earlier one.
        void collectProperties(const XMLDocument::Iterator& defaults, PropertyList& out)
        {
            for (XMLDocument::NamedIterator it = defaults.getChildNamedIterator("Property"); it.mCurrentNode; ++it)
            {
                Property name;
                Property value;
                if (it.getAttribute("name", name) && it.getAttribute("value", value))
                    out.setValueForKey(name.asString(), value);
            }
        }
    }

    void InteractiveObject::init(const std::string& filename, const PropertyList& levelProperties,
                                 Kelvane::SharedPtr<Kelvane::Callback> done)
    {
        // The members are set before the read is requested, so _initFileLoaded finds them ready
        // even if the read reports back at once. The level's properties travel with the request
        // and come back as the read's userData.
        mDoneCallback = done;
        mPendingLoads = 0;
        mFilename = filename;
        FileManager::getInstancePtr()->readFile(filename,
                                                Kelvane::CreateMemberCallbackPtr(*this, &InteractiveObject::_initFileLoaded),
                                                levelProperties, FileManager::PP_ExactName);
    }

    void InteractiveObject::_initFileLoaded(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        int result = read->result;
        // The parse itself counts as one outstanding load, so sprites that arrive while it runs cannot complete
        // the object early; each requested sprite adds one more.
        ++mPendingLoads;
        if (result == RESULT_COMPLETE)
        {
            {
                // The inner block ends the document's life before the buffer it was built from is
                // deleted below.
                XMLDocument document(read->buffer, read->length, kRootName);
                if (document.mRootNode)
                {
                    // The base elements come first, so a subclass's _initFromXML can rely on the
                    // file's shapes, sprite entries and default properties. The level's own
                    // properties have not been applied yet at that point.
                    _readDescription(document.mXMLDocument, document.mRootNode);
                    _initFromXML(document.mXMLDocument, document.mRootNode);
                }
                else
                {
                    result = RESULT_INVALID_DESCRIPTION;
                }
            }
            // This callback has to free the buffer on both branches; clearing the pointer keeps
            // the record from referring to freed memory.
            delete[] read->buffer;
            read->buffer = nullptr;
            // Applied after the file's defaults, so that the level's value wins for a key present
            // in both.
            if (result == RESULT_COMPLETE && read->userData)
                setProperties(*read->userData);
        }
        else
        {
            delete[] read->buffer;
            read->buffer = nullptr;
        }

        // Gives back the count held for the parse. With three sprites still loading the counter
        // goes from 4 to 3 and the last _spriteLoaded completes the object; with no sprites, or
        // all of them already here, it reaches 0 and completion happens below.
        --mPendingLoads;
        if (result != RESULT_COMPLETE)
        {
            Logger::printf(kLogChannel, Logger::ERROR, "%s: not loaded (result %d)\n", mFilename.c_str(), result);
            _reportDone(result);
        }
        else if (mPendingLoads == 0)
        {
            _complete();
        }
    }

    void InteractiveObject::_readDescription(xmlDoc*, xmlNode* root)
    {
        // Elements are handled in document order and other names are passed over. A
        // DefaultProperties element placed before Sprites is therefore applied before any sprite
        // exists, and of several such elements the later ones are applied over the earlier.
        for (XMLDocument::Iterator it = XMLDocument::Iterator(root).getChildIterator(); it.mCurrentNode; ++it)
        {
            const std::string name = it.getNodeName();
            if (name == "Shapes")
            {
                _readShapes(it.mCurrentNode);
            }
            else if (name == "Sprites")
            {
                _readSprites(it.mCurrentNode);
            }
            else if (name == "DefaultProperties")
            {
                PropertyList defaults;
                collectProperties(it, defaults);
                // This is a virtual call, so a subclass's override sees the defaults here and is
                // called again for the level's properties.
                setProperties(defaults);
            }
        }
    }

    void InteractiveObject::_readShapes(xmlNode* shapes)
    {
        for (XMLDocument::NamedIterator shape = XMLDocument::Iterator(shapes).getChildNamedIterator("Shape");
             shape.mCurrentNode; ++shape)
        {
            // An unusable point is dropped and the polygon closes over the rest: four points with
            // one bad position give a triangle.
            std::vector<Vector2> polygon;
            for (XMLDocument::NamedIterator point = shape.getChildNamedIterator("Point"); point.mCurrentNode; ++point)
            {
                Vector2 position;
                if (readRequiredVector(XMLDocument::Iterator(point.mCurrentNode), "pos", mFilename, position))
                    polygon.push_back(position);
            }
            addShape(polygon);
        }
    }

    void InteractiveObject::_readSprites(xmlNode* sprites)
    {
        for (XMLDocument::NamedIterator it = XMLDocument::Iterator(sprites).getChildNamedIterator("Sprite");
             it.mCurrentNode; ++it)
        {
            const XMLDocument::Iterator element(it.mCurrentNode);
            Property filename;
            Property angle;
            Vector2 position;
            Vector2 gridSize;
            // An element that fails either check is skipped before a sprite is created or counted,
            // so it cannot hold up completion.
            if (!element.getAttribute("filename", filename) || !element.getAttribute("angle", angle) ||
                !std::isfinite(angle.asFloat()))
            {
                Logger::printf(kLogChannel, Logger::ERROR,
                               "%s: a Sprite element without a usable \"filename\" or \"angle\" is left out\n",
                               mFilename.c_str());
                continue;
            }
            if (!readRequiredVector(element, "pos", mFilename, position) ||
                !readRequiredVector(element, "gridSize", mFilename, gridSize))
                continue;

            // This one variable is reused for three optional attributes; each use depends on its
            // own getAttribute succeeding, so a value left from an earlier attribute is not read.
            Property text;
            const DrawLayer layer = element.getAttribute("drawLayer", text) ? drawLayerFromText(text.asString()) : DL_Back;
            // A missing attribute means foreground, which is why addSprite below gets the negated
            // flag.
            const bool background = element.getAttribute("isBackground", text) && isYes(text.asString());

            auto* sprite = new Kelvane::Sprite("IO_Sprite", Vector2::Zero, 0.0f, Vector2::One, 0);
            // The file gives the angle in degrees and addSprite wants radians: 90 becomes about
            // 1.571. The object owns the sprite from here on.
            addSprite(sprite, position, angle.asFloat() * Kelvane::MathConstants::DEG_TO_RAD, gridSize, !background,
                      layer);
            // Without the attribute the sprite's visibility is left as it is.
            if (element.getAttribute("visible", text))
                sprite->setVisible(isYes(text.asString()));
            // Counted before the load is requested, and after addSprite has listed the sprite, so
            // a load that finishes inside the call still finds its entry and a matching count.
            ++mPendingLoads;
            sprite->loadFromXML(filename.asString(),
                                Kelvane::CreateMemberCallbackPtr(*this, &InteractiveObject::_spriteLoaded));
        }
    }

    void InteractiveObject::_spriteLoaded(void* params)
    {
        auto* loaded = static_cast<Kelvane::SpriteLoadedCallbackParameters*>(params);
        // The sprite is found by pointer in either list.
        for (std::vector<SpriteInfo>* sprites : {&mForegroundSprites, &mBackgroundSprites})
        {
            for (SpriteInfo& info : *sprites)
            {
                if (info.sprite != loaded->sprite)
                    continue;
                info.loaded = true;
                // A sprite whose file failed has no frame: it keeps its grid size as its scale.
                const Vector2 frame = info.sprite->getCurrentSize();
                // Until now the local scale held the grid size; dividing by the frame size makes
                // frame times scale equal that grid size. A grid size of 2 by 1 with a 64 by 32
                // frame gives a scale of 0.03125 on both axes. The test also avoids dividing by
                // zero.
                if (frame.x != 0.0f && frame.y != 0.0f)
                    info.sprite->setLocalScale2D(info.sprite->getLocalScale2D() / frame);
                // Runs after the scale is corrected, and also for a sprite without a frame.
                _spriteHasLoaded(info.sprite);
            }
        }
        // Balances the increment in _readSprites. While the parse is running its own count keeps
        // this above 0.
        --mPendingLoads;
        if (mPendingLoads == 0)
            _complete();
    }

    void InteractiveObject::_complete()
    {
        // The order matters: world shapes are brought up to date first, the cone is then appended
        // after the file's polygons, and _initFinished sees both. Reporting comes last because the
        // receiver may delete the object.
        _updateGlobalShape(true, false);
        _buildVaccuum();
        _initFinished();
        _reportDone(RESULT_COMPLETE);
    }

    void InteractiveObject::_reportDone(int result)
    {
        // The receiver may delete this object (the world does on a failure): nothing here runs after the call.
        Kelvane::SharedPtr<Kelvane::Callback> done = mDoneCallback;
        if (!done)
            return;
        // The record lives on the stack, so a receiver must not keep its address after the call.
        InteractiveObjectLoadedParameters record = {result, this};
        done->invoke(&record);
    }

    void InteractiveObject::_initFromXML(xmlDoc*, xmlNode*)
    {
    }

    void InteractiveObject::_initFinished()
    {
    }

    void InteractiveObject::_spriteHasLoaded(Kelvane::Sprite*)
    {
    }

    void InteractiveObject::getDefaultProperties(const std::string& filename, Kelvane::SharedPtr<Kelvane::Callback> callback)
    {
        // Registered before the read is requested, so the callback is in place however soon the
        // file arrives.
        propertiesCallbacks()[filename] = callback;
        FileManager::getInstancePtr()->readFile(filename, Kelvane::CreateCallbackPtr(&InteractiveObject::_gotDefaultProperties),
                                                PropertyList(), FileManager::PP_ExactName);
    }

    void InteractiveObject::_gotDefaultProperties(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        DefaultPropertiesParameters record;
        // This path is the key for the lookup below, so it must equal the name under which the
        // callback was registered.
        record.filename = read->path;
        // Stays false unless the buffer yields a root node, in which case the function returns
        // without calling anyone.
        bool valid = false;
        {
            XMLDocument document(read->buffer, read->length, kRootName);
            if (document.mRootNode)
            {
                valid = true;
                // Properties of several DefaultProperties elements gather in one list, where a
                // later value replaces an earlier one of the same name.
                for (XMLDocument::NamedIterator it = document.getRootIterator().getChildNamedIterator("DefaultProperties");
                     it.mCurrentNode; ++it)
                    collectProperties(XMLDocument::Iterator(it.mCurrentNode), record.properties);
            }
        }
        delete[] read->buffer;
        read->buffer = nullptr;
        if (!valid)
            return;
        auto found = propertiesCallbacks().find(record.filename);
        if (found != propertiesCallbacks().end() && found->second)
        {
            // The local pointer keeps the callback alive during the call, even if the receiver
            // requests the same path again and so replaces the map's entry.
            Kelvane::SharedPtr<Kelvane::Callback> callback = found->second;
            callback->invoke(&record);
        }
    }
}
