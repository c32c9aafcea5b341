#pragma once

#include <string>

// libxml2's own types, declared here so that readers need not include libxml2.
struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;
typedef struct _xmlAttr xmlAttr;

namespace Kelvane
{
    class Property;

    /// A read-only XML document parsed from a memory buffer, with iterators over its elements and attributes.
    /// Parsing never touches the network and never loads external entities or DTDs. Iterators point into the
    /// document and must not outlive it.
    class XMLDocument
    {
    public:
        class NamedIterator;

        /// Walks sibling nodes, skipping the text between elements (comments and other nodes count as steps).
        class Iterator
        {
        public:
            /// Stands on `node` (null: at the end).
            explicit Iterator(xmlNode* node);

            /// The current node's name; empty at the end.
            std::string getNodeName() const;
            /// On the current element's first child that is not text; at the end when there is none (or at the end).
            Iterator getChildIterator() const;
            /// On the current element's first child named `name`; at the end when there is none (or at the end).
            NamedIterator getChildNamedIterator(const std::string& name) const;
            /// Stores the attribute's text as a string into `out` and returns true; false (also at the end) leaves `out`
            /// untouched.
            bool getAttribute(const std::string& name, Property& out) const;

            /// To the next sibling that is not text; requires a current node.
            Iterator& operator++();
            /// As the prefix form, but does nothing at the end; returns the position before the step.
            Iterator operator++(int);

            /// The node it stands on; null at the end.
            xmlNode* mCurrentNode;
            /// The node it was created on.
            xmlNode* mFirstNode;
        };

        /// Walks sibling elements of one name.
        class NamedIterator
        {
        public:
            /// Stands on `node` whatever its name (null: at the end); steps go to siblings named `name`.
            NamedIterator(xmlNode* node, const std::string& name);

            /// As Iterator::getChildIterator.
            Iterator getChildIterator() const;
            /// As Iterator::getChildNamedIterator.
            NamedIterator getChildNamedIterator(const std::string& name) const;
            /// As Iterator::getAttribute.
            bool getAttribute(const std::string& name, Property& out) const;

            /// To the next sibling named mName; nothing at the end.
            NamedIterator& operator++();
            /// As the prefix form; returns the position before the step.
            NamedIterator operator++(int);

            xmlNode* mCurrentNode;
            xmlNode* mFirstNode;
            std::string mName;
        };

        /// Walks the attributes of one element in document order.
        class AttributeIterator
        {
        public:
            /// On the element's first attribute; at the end at once for null or a node that is not an element.
            explicit AttributeIterator(xmlNode* element);

            /// The current attribute's name; requires a current attribute.
            std::string getName() const;
            /// The current attribute's text as a string property; requires a current attribute.
            Property getValue() const;
            /// To the next attribute; nothing at the end.
            AttributeIterator& operator++();

            /// The attribute it stands on; null at the end.
            xmlAttr* mCurrentAttribute;
            xmlAttr* mFirstAttribute;
        };

        /// Key under which callers pass the expected root element name along with a read.
        static const std::string ROOT_NODE_NAME_KEY;

        /// Parses content the way every engine reader must: never through the network, without libxml2's own
        /// diagnostics, and refusing a document that declares entities (reading values would expand them, and a
        /// few kilobytes can expand to gigabytes; content needs none). Null, after one ERROR line, for anything
        /// unusable; the caller frees a document with xmlFreeDoc.
        static xmlDoc* parseContent(const char* buffer, unsigned long length);
        /// Writes `document` (taken over and freed) to `path` as indented UTF-8 text, whole or not at all
        /// (FileHelper::writeFile). False, after one ERROR line, when the file could not be written.
        static bool saveFormatted(xmlDoc* document, const std::string& path);

        /// Parses `length` bytes of `buffer` (which stays the caller's) with parseContent. The document is loaded
        /// only when it is well-formed and its root element is named `rootName`; otherwise one line says why.
        XMLDocument(const char* buffer, unsigned long length, const std::string& rootName);
        ~XMLDocument();

        XMLDocument(const XMLDocument&) = delete;
        XMLDocument& operator=(const XMLDocument&) = delete;

        /// On the root element itself; requires a loaded document.
        Iterator getRootIterator() const;
        /// On the first element named `name` below the root, in document order; at the end when there is none.
        /// Requires a loaded document.
        Iterator getIteratorTo(const std::string& name) const;
        /// As getIteratorTo, as a NamedIterator of that name.
        NamedIterator getNamedIteratorTo(const std::string& name) const;

        /// The parsed document; null when nothing usable was parsed. Test it before walking.
        xmlDoc* mXMLDocument;
        /// The root element; null unless the document is loaded.
        xmlNode* mRootNode;

    private:
        void _buildXMLObject(const char* buffer, unsigned long length, const std::string& rootName);
        xmlNode* _findFirst(const std::string& name) const;
    };
}
