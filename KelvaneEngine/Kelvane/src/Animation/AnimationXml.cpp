/*
 * Reads an XML animation list from memory into Animation objects. It parses the document, requests
 * the curve collection named on the root element, then passes each chosen "Animation" child to
 * Animation::createAnimationFromXmlNode. The collection request comes first because the tracks
 * built afterwards load their curves by path.
 */
#include <Kelvane/Animation/AnimationXml.h>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>

namespace Kelvane
{
    const char* const AnimationXml::ROOT_NAME = "Animations";

    // A null wanted set means every animation. Results are appended to animations, and
    // curveCollection keeps its old value if the root names none. False means the root element
    // wasn't found.
    bool AnimationXml::readFile(const char* data, size_t length, const std::string& path,
                                AnimationTargetProvider* targets, const std::set<std::string>* wanted,
                                std::vector<Animation*>& animations, std::string& curveCollection)
    {
        XMLDocument document(data, static_cast<unsigned long>(length), ROOT_NAME);
        if (!document.mRootNode)
        {
            Logger::printf("Kelvane", Logger::ERROR, "AnimationXml: '%s' is not an animation list\n", path.c_str());
            return false;
        }
        XMLDocument::Iterator root = document.getRootIterator();
        Property collection;
        if (root.getAttribute("curveCollection", collection) && !collection.asString().empty())
        {
            curveCollection = collection.asString();
            if (wanted)
                CurveManager::getManager()->loadCurveCollection(curveCollection, SharedPtr<Callback>(), *wanted);
            else
                CurveManager::getManager()->loadCurveCollection(curveCollection, SharedPtr<Callback>(),
                                                                std::set<std::string>());
        }
        for (XMLDocument::NamedIterator it = root.getChildNamedIterator("Animation"); it.mCurrentNode; ++it)
        {
            if (wanted)
            {
                Property name;
                // With a filter, an animation without a name is skipped; without one it is still
                // built, with an empty name.
                if (!it.getAttribute("name", name) || wanted->count(name.asString()) == 0)
                    continue;
            }
            animations.push_back(
                Animation::createAnimationFromXmlNode(XMLDocument::Iterator(it.mCurrentNode), targets));
        }
        return true;
    }
}
