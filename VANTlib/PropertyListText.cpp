#include <VANTlib/PropertyListText.h>

#include <cstdlib>
#include <cstring>

#include <plist/plist.h>

namespace VANT
{
    void* parsePropertyList(const char* bytes, std::size_t length)
    {
        plist_t root = nullptr;
        if (length >= 8 && std::memcmp(bytes, "bplist", 6) == 0)
            plist_from_bin(bytes, static_cast<uint32_t>(length), &root);
        else if (length > 0)
            plist_from_xml(bytes, static_cast<uint32_t>(length), &root);
        return root;
    }

    bool propertyListString(void* node, std::string& out)
    {
        if (node == nullptr || plist_get_node_type(static_cast<plist_t>(node)) != PLIST_STRING)
            return false;
        char* text = nullptr;
        plist_get_string_val(static_cast<plist_t>(node), &text);
        out = text ? text : "";
        free(text);
        return true;
    }

    std::string propertyListStringAt(void* dict, const char* key)
    {
        std::string text;
        propertyListString(plist_dict_get_item(static_cast<plist_t>(dict), key), text);
        return text;
    }
}
