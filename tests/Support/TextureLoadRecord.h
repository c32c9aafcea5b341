#pragma once

#include <string>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Textures/Texture.h>

namespace PondleTest
{
    /// Counts a texture's load callbacks and keeps the last one's path and result.
    struct TextureLoadRecord
    {
        int calls = 0;
        std::string path;
        int result = 0;

        void loaded(void* params)
        {
            auto* record = static_cast<Kelvane::TextureLoadedCallbackParameters*>(params);
            ++calls;
            path = record->path;
            result = record->result;
        }
        /// A callback into this record; the record must outlive the load.
        Kelvane::SharedPtr<Kelvane::Callback> callback()
        {
            return Kelvane::CreateMemberCallbackPtr(*this, &TextureLoadRecord::loaded);
        }
    };
}
