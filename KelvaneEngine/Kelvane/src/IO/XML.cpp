/*
 * Parses XML from memory with libxml2 and offers read-only iterators over the resulting tree.
 * parseContent turns bytes into a document, _buildXMLObject keeps it only if its root has the
 * expected name, and the iterators then walk raw nodes that the XMLDocument owns, so they must not
 * outlive it. Iterator steps over text between siblings, NamedIterator visits only siblings of one
 * name, and AttributeIterator goes through an element's attributes. saveFormatted goes the other
 * way, from a document in memory to a file.
 */
#include <Kelvane/IO/XML.h>

#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/IO/FileHelper.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstdio>
#include <vector>

namespace Kelvane
{
    namespace
    {
        // Content can come from downloads: the parser must never reach the network or read other files, so
        // external DTDs and entities are neither loaded nor substituted (no XML_PARSE_DTDLOAD, no XML_PARSE_NOENT).
        // libxml2's own multi-line diagnostics are silenced; a failure is reported in one line below.
        const int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

        // Compares the name alone, not the node type, and case matters. A node without a name,
        // such as a CDATA section, matches nothing because xmlStrEqual returns 0 when one side is
        // null.
        bool hasName(const xmlNode* node, const std::string& name)
        {
            return xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name.c_str())) != 0;
        }

        // libxml2 gives text nodes the name "text"; comments and CDATA sections do not have it, so
        // skipText stops on them.
        bool isText(const xmlNode* node)
        {
            return xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>("text")) != 0;
        }

        // Only elements have children worth walking. An entity reference's "children" point at the entity's
        // declaration (not a real node), and following them would re-expand entities on every visit.
        xmlNode* firstChild(const xmlNode* node)
        {
            return node->type == XML_ELEMENT_NODE ? node->children : nullptr;
        }

        // Indentation between elements is parsed as text nodes, which callers would otherwise meet
        // as siblings. The given node is tested first, and null means none is left.
        xmlNode* skipText(xmlNode* node)
        {
            while (node && isText(node))
            {
                node = node->next;
            }
            return node;
        }

        // The search begins with the given node itself, so to move on a caller must pass the
        // node's next.
        xmlNode* findNamed(xmlNode* node, const std::string& name)
        {
            while (node && !hasName(node, name))
            {
                node = node->next;
            }
            return node;
        }

        // Returns false and leaves out as it was when there is no element or no such attribute, so
        // a preset value survives. An attribute with an empty value still returns true.
        bool readAttribute(xmlNode* node, const std::string& name, Property& out)
        {
            if (!node || node->type != XML_ELEMENT_NODE)
            {
                return false;
            }
            xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name.c_str()));
            if (!value)
            {
                return false;
            }
            out.setValue(std::string(reinterpret_cast<const char*>(value)));
            xmlFree(value);
            return true;
        }
    }

    const std::string XMLDocument::ROOT_NODE_NAME_KEY = "root_node";

    // ---- XMLDocument ----

    XMLDocument::XMLDocument(const char* buffer, unsigned long length, const std::string& rootName)
        : mXMLDocument(nullptr), mRootNode(nullptr)
    {
        _buildXMLObject(buffer, length, rootName);
    }

    XMLDocument::~XMLDocument()
    {
        if (mXMLDocument)
        {
            xmlFreeDoc(mXMLDocument);
        }
    }

    // Takes ownership of document and frees it whether or not the write succeeds, so the caller
    // must not use it afterwards.
    bool XMLDocument::saveFormatted(xmlDoc* document, const std::string& path)
    {
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(document, &text, &size, "UTF-8", 1);
        const bool written = text && size > 0 && FileHelper::writeFile(path, text, static_cast<size_t>(size));
        xmlFree(text);
        xmlFreeDoc(document);
        if (!written)
            Logger::printf("Kelvane", Logger::ERROR, "XMLDocument: '%s' could not be written\n", path.c_str());
        return written;
    }

    // Returns a document that the caller must free, or null for empty, oversized or malformed
    // input and for input that declares entities.
    xmlDoc* XMLDocument::parseContent(const char* buffer, unsigned long length)
    {
        // libxml2 takes the length as an int; a larger value would be changed by the cast below.
        if (length > static_cast<unsigned long>(INT_MAX))
        {
            Logger::printf("Kelvane", Logger::ERROR, "XMLDocument: buffer of %lu bytes is too large to parse\n", length);
            return nullptr;
        }
        if (!buffer || length == 0)
            return nullptr;
        xmlParserCtxt* context = xmlNewParserCtxt();
        if (!context)
            return nullptr;
        xmlDoc* document = xmlCtxtReadMemory(context, buffer, static_cast<int>(length), nullptr, nullptr, kParseOptions);
        // The error belongs to the context, so it has to be logged before the context is freed.
        // libxml2 messages bring their own newline, hence none in the format.
        const xmlError* error = document ? nullptr : xmlCtxtGetLastError(context);
        if (error)
        {
            Logger::printf("Kelvane", Logger::ERROR, "XMLDocument: malformed XML at line %d: %s", error->line,
                           error->message ? error->message : "unknown error\n");
        }
        xmlFreeParserCtxt(context);

        // General and parameter entities are kept in separate tables, so both are checked. A
        // DOCTYPE that declares neither is accepted.
        const xmlDtd* declarations = document ? document->intSubset : nullptr;
        if (declarations && (declarations->entities || declarations->pentities))
        {
            Logger::printf("Kelvane", Logger::ERROR, "XMLDocument: refused a document that declares entities\n");
            xmlFreeDoc(document);
            return nullptr;
        }
        return document;
    }

    // Sets both members or neither; on failure they stay null from the constructor.
    void XMLDocument::_buildXMLObject(const char* buffer, unsigned long length, const std::string& rootName)
    {
        xmlDoc* document = parseContent(buffer, length);

        xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
        if (!root)
        {
            Logger::printf("Kelvane", Logger::ERROR, "ERROR! no root element in XML\n");
        }
        else if (!hasName(root, rootName))
        {
            Logger::printf("Kelvane", Logger::ERROR, "ERROR! Xml file root(%s) does not match '%s' in XML\n",
                        reinterpret_cast<const char*>(root->name), rootName.c_str());
            root = nullptr;
        }

        // A document can exist without a usable root, as when the name did not match, and nothing
        // else would free it.
        if (!root)
        {
            if (document)
            {
                xmlFreeDoc(document);
            }
            return;
        }
        mXMLDocument = document;
        mRootNode = root;
    }

    XMLDocument::Iterator XMLDocument::getRootIterator() const
    {
        KELVANE_ASSERT(mXMLDocument);
        return Iterator(mRootNode);
    }

    XMLDocument::Iterator XMLDocument::getIteratorTo(const std::string& name) const
    {
        return Iterator(_findFirst(name));
    }

    XMLDocument::NamedIterator XMLDocument::getNamedIteratorTo(const std::string& name) const
    {
        return NamedIterator(_findFirst(name), name);
    }

    xmlNode* XMLDocument::_findFirst(const std::string& name) const
    {
        KELVANE_ASSERT(mXMLDocument);
        // Depth first in document order with an explicit stack; the root itself is never compared.
        std::vector<xmlNode*> pending;
        if (mRootNode->children)
        {
            pending.push_back(mRootNode->children);
        }
        while (!pending.empty())
        {
            xmlNode* node = pending.back();
            pending.pop_back();
            if (hasName(node, name))
            {
                return node;
            }
            // The sibling goes on the stack before the child so that the child is taken first.
            // With one b inside a and another b after a, a search for b finds the inner one.
            if (node->next)
            {
                pending.push_back(node->next);
            }
            if (xmlNode* child = firstChild(node))
            {
                pending.push_back(child);
            }
        }
        return nullptr;
    }

    // ---- Iterator ----

    XMLDocument::Iterator::Iterator(xmlNode* node) : mCurrentNode(node), mFirstNode(node)
    {
    }

    // Gives an empty string at the end of the walk and for nodes without a name.
    std::string XMLDocument::Iterator::getNodeName() const
    {
        if (!mCurrentNode || !mCurrentNode->name)
        {
            return std::string();
        }
        return reinterpret_cast<const char*>(mCurrentNode->name);
    }

    XMLDocument::Iterator XMLDocument::Iterator::getChildIterator() const
    {
        return Iterator(mCurrentNode ? skipText(firstChild(mCurrentNode)) : nullptr);
    }

    XMLDocument::NamedIterator XMLDocument::Iterator::getChildNamedIterator(const std::string& name) const
    {
        return NamedIterator(mCurrentNode ? findNamed(firstChild(mCurrentNode), name) : nullptr, name);
    }

    bool XMLDocument::Iterator::getAttribute(const std::string& name, Property& out) const
    {
        return readAttribute(mCurrentNode, name, out);
    }

    // The caller must stop at the end: this form requires a current node, while the postfix form
    // and NamedIterator tolerate having none.
    XMLDocument::Iterator& XMLDocument::Iterator::operator++()
    {
        KELVANE_ASSERT(mCurrentNode);
        mCurrentNode = skipText(mCurrentNode->next);
        return *this;
    }

    XMLDocument::Iterator XMLDocument::Iterator::operator++(int)
    {
        Iterator before = *this;
        if (mCurrentNode)
        {
            ++*this;
        }
        return before;
    }

    // ---- NamedIterator ----

    XMLDocument::NamedIterator::NamedIterator(xmlNode* node, const std::string& name)
        : mCurrentNode(node), mFirstNode(node), mName(name)
    {
    }

    XMLDocument::Iterator XMLDocument::NamedIterator::getChildIterator() const
    {
        return Iterator(mCurrentNode ? skipText(firstChild(mCurrentNode)) : nullptr);
    }

    XMLDocument::NamedIterator XMLDocument::NamedIterator::getChildNamedIterator(const std::string& name) const
    {
        return NamedIterator(mCurrentNode ? findNamed(firstChild(mCurrentNode), name) : nullptr, name);
    }

    bool XMLDocument::NamedIterator::getAttribute(const std::string& name, Property& out) const
    {
        return readAttribute(mCurrentNode, name, out);
    }

    // Jumps over siblings with other names; at the end it does nothing, so repeated steps stay
    // there.
    XMLDocument::NamedIterator& XMLDocument::NamedIterator::operator++()
    {
        if (mCurrentNode)
        {
            mCurrentNode = findNamed(mCurrentNode->next, mName);
        }
        return *this;
    }

    XMLDocument::NamedIterator XMLDocument::NamedIterator::operator++(int)
    {
        NamedIterator before = *this;
        ++*this;
        return before;
    }

    // ---- AttributeIterator ----

    XMLDocument::AttributeIterator::AttributeIterator(xmlNode* element)
        : mCurrentAttribute(element && element->type == XML_ELEMENT_NODE ? element->properties : nullptr),
          mFirstAttribute(mCurrentAttribute)
    {
    }

    std::string XMLDocument::AttributeIterator::getName() const
    {
        KELVANE_ASSERT(mCurrentAttribute);
        return reinterpret_cast<const char*>(mCurrentAttribute->name);
    }

    // xmlNodeListGetString joins the pieces of the value into a newly allocated string, with
    // entity references replaced because of the 1. It can return null for an empty value, which
    // becomes an empty string here.
    Property XMLDocument::AttributeIterator::getValue() const
    {
        KELVANE_ASSERT(mCurrentAttribute);
        xmlChar* text = xmlNodeListGetString(mCurrentAttribute->doc, mCurrentAttribute->children, 1);
        Property value(std::string(text ? reinterpret_cast<const char*>(text) : ""));
        if (text)
        {
            xmlFree(text);
        }
        return value;
    }

    // At the end this does nothing, but getName and getValue must not be called there.
    XMLDocument::AttributeIterator& XMLDocument::AttributeIterator::operator++()
    {
        if (mCurrentAttribute)
        {
            mCurrentAttribute = mCurrentAttribute->next;
        }
        return *this;
    }
}
