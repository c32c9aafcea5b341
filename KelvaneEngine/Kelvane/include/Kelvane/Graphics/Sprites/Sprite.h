#pragma once

#include <map>
#include <string>

#include <Kelvane/Animation/AnimationTypes.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>
#include <Kelvane/SceneGraph/DrawableNode.h>

namespace Kelvane
{
    class Sprite;

    /// Handed to a sprite's event callback; lives for the call only.
    struct SpriteAnimationCallbackParameters
    {
        Sprite* sprite;
        SharedPtr<SpriteAnimation> animation; ///< the current animation
        int eventType;                        ///< 1 began, 4 reached the end, 8 looped, 32 marker
        int markerID;                         ///< the marker's id for a marker event, -1 otherwise
    };

    /// Handed to a sprite's loaded callback; lives for the call only.
    struct SpriteLoadedCallbackParameters
    {
        std::string fileName;
        int result;     ///< FileManager::RC_Success when done (also for a file that could not be read); RC_WrongRoot
        Sprite* sprite; ///< not owned
    };

    /// A drawable node showing the current frame of one of its named frame animations as a textured quad,
    /// loaded from a sprite XML file (root "Sprite") or made in code from one texture.
    class Sprite : public DrawableNode
    {
    public:
        /// No animations, white, at `position`, `angle` radians, `scale`, on `layer`.
        Sprite(const std::string& name, const Vector2& position, float angle, const Vector2& scale, int layer);
        /// One code-made animation `animationName` of one frame of `size` showing `texture`, made current.
        Sprite(const std::string& name, SharedPtr<Texture> texture, const Vector2& position, const Vector2& size,
               float angle, const std::string& animationName, int layer);
        ~Sprite() override;
        Sprite(const Sprite&) = delete;
        Sprite& operator=(const Sprite&) = delete;

        /// Loads the sprite file at `path`; `loadedCallback` receives SpriteLoadedCallbackParameters once the
        /// file and every animation's textures are done (before this returns).
        void loadFromXML(const std::string& path, SharedPtr<Callback> loadedCallback);
        /// Reads the sprite file's animations into this sprite.
        void loadAnimationsFromXML(const std::string& path);

        /// Stores `animation` under its name (replacing one of that name); the only animation becomes current.
        SharedPtr<SpriteAnimation> addAnimation(SharedPtr<SpriteAnimation> animation);
        /// The animation of that name, or an empty pointer.
        SharedPtr<SpriteAnimation> getAnimation(const std::string& name) const;
        /// Makes the named animation current without starting it; empty pointer (no change) when unknown.
        SharedPtr<SpriteAnimation> setAnimation(const std::string& name);
        /// Makes the named animation current and starts it at 0 s; sends began to the event callback.
        SharedPtr<SpriteAnimation> playAnimation(const std::string& name);
        /// The same from `offset` seconds.
        SharedPtr<SpriteAnimation> playAnimation(const std::string& name, float offset);
        /// The same in `mode` with `loops` as the loop budget.
        SharedPtr<SpriteAnimation> playAnimation(const std::string& name, float offset, AnimationPlaybackMode mode,
                                                 int loops);

        /// The current frame's size; (0, 0) without a current animation.
        Vector2 getCurrentSize() const;
        /// Advances the current animation by `dt` seconds and reports its end, loops and markers.
        void update(float dt);
        /// Queues the current frame into `batch` (started), on the sprite's layer at its world z.
        void draw(SpriteBatch* batch) override;

        /// The callback that receives SpriteAnimationCallbackParameters.
        void setEventCallback(SharedPtr<Callback> callback) { mEventCallback = callback; }
        /// Empties the event callback.
        void removeEventCallback() { mEventCallback.reset(); }

        /// Tint multiplied into every frame's colour.
        void setColor(const Color& color) { mColor = color; }
        const Color& getColor() const { return mColor; }
        const SharedPtr<SpriteAnimation>& getCurrentAnimation() const { return mCurrentAnimation; }
        const std::map<std::string, SharedPtr<SpriteAnimation>>& getAnimations() const { return mAnimations; }
        const std::string& getFileName() const { return mFileName; }

    private:
        void _animationFileRead(void* params);
        void _loadAnimation(const XMLDocument::Iterator& element);
        void _animationLoaded(void* params);
        void _callLoaded(int result);
        void _sendEvent(int eventType, int markerID);

        std::string mFileName;
        std::map<std::string, SharedPtr<SpriteAnimation>> mAnimations;
        SharedPtr<SpriteAnimation> mCurrentAnimation;
        int mPendingLoads;
        SharedPtr<Callback> mLoadedCallback;
        Color mColor;
        SharedPtr<Callback> mEventCallback;
    };
}
