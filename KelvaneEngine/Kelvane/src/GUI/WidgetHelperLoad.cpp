// The load sequence of widget layouts: finding the chain of base layouts, building each file deepest base first,
// prototypes, overrides by id and the common attributes.

#include <Kelvane/GUI/WidgetHelper.h>

#include <algorithm>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Utilities/PlatformManager.h>

namespace Kelvane
{
    // The loads in progress, keyed by the path given to loadWidgetsXML. The read continuations are
    // told only about the file they receive, so this is where they find the manager and callback
    // again.
    std::map<std::string, WidgetHelper::LoadPassThroughParams> WidgetHelper::mCallbackMap;
    // The chain being loaded: the requested layout in front, its deepest base at the back. The
    // first pass appends to it and the second takes from the back, so the front names the load
    // until the requested file's own turn comes.
    std::vector<std::string> WidgetHelper::mFilesToRead;
    // Owns its widgets, which are never handed to a manager. They live until the chain is
    // finished, so a layout can use prototypes declared in its bases; _clearPrototypes deletes
    // them.
    std::map<std::string, Widget*> WidgetHelper::mPrototypes;
    // Replaced from the root of each file as it is built; a layout does not inherit the path of
    // its base.
    std::string WidgetHelper::texturePath;

    namespace
    {
        const char* const ROOT_NAME = "Widgets";
        // No screen family needs more; a longer chain is a broken download, not a layout.
        const std::size_t MAX_CHAIN_LENGTH = 32;

        // The comparison is exact, including case. libxml2 stores names as unsigned characters,
        // hence the cast.
        bool isNamed(const xmlNode* node, const char* name)
        {
            return xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
        }

        // The "Widgets" root of `document`, or null after saying why not.
        xmlNode* layoutRoot(xmlDoc* document, const std::string& path)
        {
            // A null document is accepted, so callers can pass a parse result unchecked. The root
            // belongs to the document: callers must finish with it before xmlFreeDoc, and must
            // free the document even when null comes back from here.
            xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
            if (!root)
            {
                Logger::printf("Kelvane", Logger::ERROR, "ERROR! no root element in XML (%s)\n", path.c_str());
                return nullptr;
            }
            if (!isNamed(root, ROOT_NAME))
            {
                Logger::printf("Kelvane", Logger::ERROR, "ERROR! Xml file root(%s) does not match '%s' in XML\n",
                               reinterpret_cast<const char*>(root->name), ROOT_NAME);
                return nullptr;
            }
            return root;
        }

        // The file as a chain entry: normalised, without platform tag.
        std::string chainName(const std::string& path)
        {
            std::string normal;
            // A path that cannot be normalised is compared as it stands, so it can still be
            // matched against an identical entry.
            if (!FileManager::normalisePath(path, normal))
                normal = path;
            return PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(normal);
        }

        // The continuation is a plain function with no data of its own, which is why the state of
        // a load sits in static members.
        void readLayout(const std::string& path, void (*continuation)(void*), FileManager::PlatformPolicy policy)
        {
            FileManager::getInstancePtr()->readFile(path, CreateCallbackPtr(continuation), PropertyList(), policy);
        }

        WidgetOrientation layoutOrientation(const std::string& text)
        {
            // Case does not matter in the layout. A word that matches none of the three names
            // falls through to portrait without a log line.
            const std::string lower = StringHelper::toLower(text);
            if (lower == "portrait_down")
                return WO_PORTRAIT_DOWN;
            if (lower == "landscape_down")
                return WO_LANDSCAPE_DOWN;
            if (lower == "landscape_up")
                return WO_LANDSCAPE_UP;
            return WO_PORTRAIT;
        }

        // The kind named by the element's "type"; false (logged) for a missing or unknown name.
        bool elementKind(xmlNode* element, WidgetType& kind)
        {
            const std::string name = WidgetHelper::_parseString(element, "type");
            if (Widget::getWidgetTypeFromString(name, kind))
                return true;
            Logger::printf("Kelvane", Logger::ERROR, "WidgetHelper: unknown widget type '%s'; element skipped\n",
                           name.c_str());
            return false;
        }
    }

    // ---- finding the chain ----

    void WidgetHelper::loadWidgetsXML(const std::string& path, WidgetManager* manager, SharedPtr<Callback> callback)
    {
        // Refuses a second load under the same string while the first is under way. The refused
        // caller's callback is not invoked; the log line is the only sign.
        if (mCallbackMap.count(path))
        {
            Logger::printf("Kelvane", Logger::ERROR, "Already trying to load widget file: %s\n", path.c_str());
            return;
        }
        // Stored before the read starts, because _fileReadCallback looks the entry up and drops
        // the whole chain if it is absent.
        mCallbackMap[path] = LoadPassThroughParams{manager, callback};
        readLayout(path, &WidgetHelper::_recurseFileReadCallback, FileManager::PP_PlatformSpecific);
    }

    // First pass: each file is opened only to learn its base, and nothing is built. If phone.xml
    // names common.xml, the list becomes phone, common; the second pass then builds common first,
    // so that phone can override its widgets.
    void WidgetHelper::_recurseFileReadCallback(void* params)
    {
        FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        // Added even if the read failed. The second pass then tries the file again and reports the
        // failure, and back() further down always has an element.
        mFilesToRead.push_back(read->path);
        std::string base;
        if (read->result == FileManager::RC_Success)
        {
            xmlDoc* document = XMLDocument::parseContent(read->buffer, read->length);
            // The name is copied into a string, so it outlives the document freed below. An
            // unreadable or foreign file leaves it empty, which ends the chain at this file.
            if (xmlNode* root = layoutRoot(document, read->path))
                base = _parseString(root, "baseLayoutFile");
            if (document)
                xmlFreeDoc(document);
        }
        // The continuation releases the buffer itself. Clearing the pointer keeps the parameter
        // block from holding a freed address.
        delete[] read->buffer;
        read->buffer = nullptr;

        if (!base.empty())
        {
            const std::string baseName = chainName(base);
            // The current file is already in the list, so a layout that names itself is caught as
            // well as a longer circle such as A, B, A. Both sides go through chainName, so a
            // platform tag or another spelling of the path does not hide a repeat.
            const bool loops = std::any_of(mFilesToRead.begin(), mFilesToRead.end(),
                                           [&](const std::string& entry) { return chainName(entry) == baseName; });
            if (loops || mFilesToRead.size() >= MAX_CHAIN_LENGTH)
            {
                Logger::printf("Kelvane", Logger::ERROR,
                               "WidgetHelper: base layout %s of %s %s; the chain ends here\n", base.c_str(),
                               read->path.c_str(), loops ? "is already in its chain" : "makes the chain too long");
                // Only the offending link is dropped; with the name cleared, control falls through
                // to building the files collected so far.
                base.clear();
            }
        }
        if (!base.empty())
        {
            readLayout(base, &WidgetHelper::_recurseFileReadCallback, FileManager::PP_ExactName);
            return;
        }
        // Copied before pop_back, which destroys the element.
        const std::string deepest = mFilesToRead.back();
        mFilesToRead.pop_back();
        readLayout(deepest, &WidgetHelper::_fileReadCallback, FileManager::PP_ExactName);
    }

    // ---- building one file ----

    void WidgetHelper::_fileReadCallback(void* params)
    {
        FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        // Recovers the path the load was registered under. While bases are built, the requested
        // file waits at the front of the list; on its own turn the list is empty and the file just
        // read is the requested one. The platform tag is stripped because the entry was stored
        // without it.
        const std::string key = PlatformManager::getInstancePtr()->stripPlatformSpecificFilename(
            mFilesToRead.empty() ? read->path : mFilesToRead.front());
        const auto entry = mCallbackMap.find(key);
        if (entry == mCallbackMap.end())
        {
            // Nobody waits for this chain: drop what is left of it so that later loads start clean.
            Logger::printf("Kelvane", Logger::ERROR, "WidgetHelper: no load waits for %s\n", key.c_str());
            delete[] read->buffer;
            read->buffer = nullptr;
            mFilesToRead.clear();
            _clearPrototypes();
            return;
        }

        // Starts afresh for each file, so the callback learns how the requested layout itself
        // fared; a base that failed shows up only in the log.
        int result = LR_NotRead;
        if (read->result == FileManager::RC_Success)
        {
            // Stands until the widgets have been gone through, so a failed parse and a wrong root
            // both leave this value.
            result = LR_NotLayout;
            xmlDoc* document = XMLDocument::parseContent(read->buffer, read->length);
            if (xmlNode* root = layoutRoot(document, read->path))
            {
                WidgetManager* manager = entry->second.manager;
                // Must precede prototypes and widgets, whose textures _getTexture looks up under
                // this path.
                texturePath = _parseString(root, "texturePath");
                Logger::printf("Kelvane", Logger::DEBUG, "root element: %s\n",
                               reinterpret_cast<const char*>(root->name));
                // Prototypes get a pass of their own over the whole file, so a widget may name one
                // that is declared further down.
                _createAndUpdateWidgetPrototypes(root);
                Logger::printf("Kelvane", Logger::DEBUG, "WidgetHelper loadWidgetsXML - parsing widgets\n");
                for (xmlNode* node = root->children; node; node = node->next)
                {
                    Logger::printf("Kelvane", Logger::DEBUG, "node name: %s\n",
                                   reinterpret_cast<const char*>(node->name));
                    // Only a placeholder: elementKind is the last test below, and the value is
                    // used only after it has succeeded. The node type is tested first because the
                    // children also include the white space between elements.
                    WidgetType kind = WT_CLASSIC_CONTROLS;
                    if (node->type != XML_ELEMENT_NODE || !isNamed(node, "Widget") || !elementKind(node, kind))
                        continue;
                    Logger::printf("Kelvane", Logger::DEBUG, "WidgetHelper loadWidgetsXML - found widget\n");
                    Widget* parent = _extractParent(node, manager);
                    Widget* widget = _createBaseWidget(node, parent, kind, manager);
                    const int priority = _parseInt(node, "priority");
                    // Added at once, so that later elements can name it as parent or override it
                    // by id. Null means there is nothing to add, either because the element was an
                    // override or because it failed. Negative priorities become 0.
                    if (widget)
                        manager->addWidget(widget, priority < 0 ? 0 : priority);
                }
                result = LR_Built;
            }
            if (document)
                xmlFreeDoc(document);
        }
        delete[] read->buffer;
        read->buffer = nullptr;

        // More files of the chain are waiting. The map entry and the prototypes are kept for them,
        // and the callback waits until the requested file is done.
        if (!mFilesToRead.empty())
        {
            const std::string next = mFilesToRead.back();
            mFilesToRead.pop_back();
            readLayout(next, &WidgetHelper::_fileReadCallback, FileManager::PP_ExactName);
            return;
        }
        // The entry goes only after the callback, so a callback that asks for the same layout is refused.
        SharedPtr<Callback> callback = entry->second.callback;
        // The callback is optional. It receives the address of a local variable, so it has to read
        // the result during the call.
        if (callback.get())
            callback->invoke(&result);
        mCallbackMap.erase(key);
        _clearPrototypes();
    }

    // ---- prototypes and widgets ----

    void WidgetHelper::_createAndUpdateWidgetPrototypes(xmlNode* root)
    {
        // A prototype may itself build on another one, but only on one declared above it or in a
        // base layout, since the map is filled in document order.
        for (xmlNode* node = root->children; node; node = node->next)
        {
            WidgetType kind = WT_CLASSIC_CONTROLS;
            if (node->type != XML_ELEMENT_NODE || !isNamed(node, "WidgetPrototype") || !elementKind(node, kind))
                continue;
            const std::string name = _parseString(node, "name");
            Logger::printf("Kelvane", Logger::DEBUG, "Loading widget prototype: %s\n", name.c_str());
            // A name declared again in the chain updates the stored prototype in place, attribute
            // by attribute, and does not start from a new widget.
            const auto stored = mPrototypes.find(name);
            Widget* existing = stored == mPrototypes.end() ? nullptr : stored->second;
            if (existing && existing->mType != kind)
            {
                // Applying this kind's attributes to the stored prototype would treat it as the wrong class.
                Logger::printf("Kelvane", Logger::ERROR,
                               "WidgetHelper: prototype %s is declared again with kind %d, it is kind %u; skipped\n",
                               name.c_str(), static_cast<int>(kind), existing->mType);
                continue;
            }
            const Vector2 size = _parseSizeToScreen(node, nullptr);
            const Vector2 position = _parsePositionToScreen(node, nullptr, size);
            // Prototypes have no parent and carry the id -1. For a redeclared name the same
            // pointer comes back, so storing it again changes nothing; null is not stored.
            if (Widget* prototype = _createAndUpdateWidget(node, nullptr, kind, -1, position, size, existing))
                mPrototypes[name] = prototype;
        }
    }

    // Returns a widget only if it is new and still has to be added. An override returns null after
    // a successful update too, because the manager already has that widget.
    Widget* WidgetHelper::_createBaseWidget(xmlNode* element, Widget* parent, int kind, WidgetManager* manager)
    {
        // A negative id skips the lookup, so such an element always makes a new widget.
        const int id = _parseInt(element, "id");
        Widget* existing = id >= 0 ? manager->getWidget(id) : nullptr;
        // An override must keep the kind, because the element's attributes are meant for the class
        // of that kind.
        if (existing && existing->mType != static_cast<unsigned int>(kind))
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "Error: trying to override a widget using a different widget type!! (id %d)\n", id);
            return nullptr;
        }
        const Vector2 size = _parseSizeToScreen(element, existing);
        const Vector2 position = _parsePositionToScreen(element, parent, size);
        if (existing)
        {
            // Position and size are computed whether or not the element states them, so presence
            // is checked here; otherwise an override that changes only a colour would also move
            // the widget.
            if (_hasAttribute(element, "pos"))
                existing->setLocalPosition2D(position);
            if (_hasAttribute(element, "size"))
                existing->setBaseSize(size);
        }
        Widget* widget = _createAndUpdateWidget(element, parent, kind, id, position, size, existing);
        return existing ? nullptr : widget;
    }

    Widget* WidgetHelper::_createAndUpdateWidget(xmlNode* element, Widget* parent, int kind, int id,
                                                 const Vector2& position, const Vector2& size, Widget* existing)
    {
        // Without the attribute the lookup uses the name "NONE", which normally finds nothing. An
        // unknown prototype name ends the same way, with a null prototype and no log line.
        const std::string prototypeName =
            _hasAttribute(element, "prototype") ? _parseString(element, "prototype") : std::string("NONE");
        const auto stored = mPrototypes.find(prototypeName);
        Widget* prototype = stored == mPrototypes.end() ? nullptr : stored->second;

        Widget* widget = existing;
        // The prototype is copied only into new widgets. An override skips it, since the copy
        // would wipe out what earlier layouts had set.
        if (!widget)
        {
            widget = _constructKind(kind, id, position, size);
            if (!widget)
                return nullptr;
            _copyFromPrototype(element, widget, prototype, parent, kind);
        }
        // The order gives the precedence: constructor defaults, then the prototype, then the
        // element's own attributes. Copying later would undo what the element asks for.
        _updateWidgetOfKind(element, widget, parent);
        _updateBaseWidget(element, widget);
        return widget;
    }

    void WidgetHelper::_copyFromPrototype(xmlNode* element, Widget* widget, Widget* prototype, Widget* parent,
                                          int)
    {
        if (!prototype)
            return;
        // Both failures here are logged but not fatal: the widget stays as constructed and the
        // element's attributes are still applied to it.
        if (prototype->mType != widget->mType)
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "Error! widget and its prototype are different types: %d is %d, prototype is %d\n",
                           widget->getWidgetNameAsInt(), static_cast<int>(widget->mType),
                           static_cast<int>(prototype->mType));
            return;
        }
        // Equal kind numbers do not prove equal classes, as a class of the game may share a number
        // with the engine's, so assignFrom has its own say.
        if (!widget->assignFrom(*prototype))
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "Error! widget %d and its prototype are of different classes; not copied\n",
                           widget->getWidgetNameAsInt());
            return;
        }
        // Worked out again against the widget as it is after the copy. Only a place or size that
        // the element states is put back; otherwise the prototype's stays.
        const Vector2 size = _parseSizeToScreen(element, widget);
        const Vector2 position = _parsePositionToScreen(element, parent, size);
        if (_hasAttribute(element, "pos"))
            widget->setLocalPosition2D(position);
        if (_hasAttribute(element, "size"))
            widget->setBaseSize(size);
    }

    // Applies the attributes shared by all kinds, after those of the kind, and touches nothing the
    // element leaves out.
    void WidgetHelper::_updateBaseWidget(xmlNode* element, Widget* widget)
    {
        if (_hasAttribute(element, "visible"))
            widget->setVisible(_parseBool(element, "visible"));
        if (_hasAttribute(element, "enabled"))
            widget->setEnabled(_parseBool(element, "enabled"));
        if (_hasAttribute(element, "orientation"))
        {
            widget->mOrientation = layoutOrientation(_parseString(element, "orientation"));
            // The orientation was written directly into the field, so the bounds must be brought
            // up to date here.
            widget->_updateAABB();
        }
        if (_hasAttribute(element, "layer"))
        {
            const int layer = _parseInt(element, "layer");
            // A negative layer becomes 1, not 0; 0 itself is accepted as given.
            widget->setLayer(layer < 0 ? 1 : layer);
        }
    }

    Widget* WidgetHelper::_extractParent(xmlNode* element, WidgetManager* manager)
    {
        // A negative id means no parent and is not an error.
        const int id = _parseInt(element, "parent");
        if (id < 0 || !manager)
            return nullptr;
        Widget* parent = manager->getWidget(id);
        // The element is not skipped: it is built with a null parent. Parents are found only if
        // they are already with the manager, from a base layout, an earlier load or higher up in
        // this file.
        if (!parent)
            Logger::printf("Kelvane", Logger::ERROR,
                           "Parent with id [%d] has not yet been loaded. Place parent entry above child entry!\n",
                           id);
        return parent;
    }

    // Called when a chain ends and when a chain without a waiting load is dropped. The map is
    // emptied along with the deletes, so that no later load finds a dangling pointer.
    void WidgetHelper::_clearPrototypes()
    {
        for (auto& prototype : mPrototypes)
            delete prototype.second;
        mPrototypes.clear();
    }
}
