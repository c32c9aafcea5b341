#pragma once

#include <map>
#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Graphics/SpriteBatch.h>

// libxml2's own types, declared here so that the header stays free of libxml2.
struct _xmlDoc;
struct _xmlNode;

namespace Kelvane
{
    class AnimationManager;
    class DrawableNode;
    class RenderTexture2D;
    class SkeletonActor;
    class SoundEffectInstance;
    class SpriteInstance;
    class Transition;
}

namespace Pondle
{
    /// A cutscene of flat pieces on a parallax stage, scripted by a ".ps" XML file (root "PuppetShow"): sprites,
    /// skeleton actors and camera quads at depths, scene cameras, element animations and five timed cue tables
    /// (camera moves, transitions, animation, colour and visibility cues) run against one clock and one
    /// soundtrack. The file is read one top-level node per update; a file that cannot be used leaves the player
    /// failed (one log line naming it) instead of reading forever. Plain class, main thread only.
    class ParallaxPuppetShow
    {
    public:
        /// The kinds of scene element.
        enum ElementType : int
        {
            ET_SPRITE = 0,
            ET_SKELETON = 1,
            ET_CAMERA_QUAD = 2
        };

        /// One scene camera: the camera, its controller (bound to it) and the optional curve animation that
        /// writes the animated position and height. Lives in the camera map, never copied.
        struct SceneCamera
        {
            explicit SceneCamera(const Kelvane::Camera& initial);
            SceneCamera(const SceneCamera&) = delete;
            SceneCamera& operator=(const SceneCamera&) = delete;

            Kelvane::Camera camera;
            Kelvane::CameraController controller;
            Kelvane::AnimationManager* animationManager = nullptr; ///< owned; null without camera curves
            float animatedX = 0.0f;
            float animatedY = 0.0f;
            float animatedHeight = 0.0f; ///< the camera's height at creation
        };

        /// One piece of the scene. The player owns the skeleton actor, a sprite made from an image and the
        /// animation manager; a sprite instance lives through the player's instance map.
        struct ShowElement
        {
            ShowElement() = default;
            ShowElement(const ShowElement&) = delete;
            ShowElement& operator=(const ShowElement&) = delete;

            Kelvane::DrawableNode* node = nullptr; ///< sprite, sprite instance or the actor's skeleton; null for a quad
            Kelvane::AnimationManager* animationManager = nullptr; ///< owned; made by its first animation
            int type = ET_SPRITE;
            float depth = 0.0f; ///< parallax factor: 0 moves with the scene, -1 stays at the camera's centre
            int layerBias = 0;
            std::string sourceCamera;       ///< camera quads: the camera whose picture is shown
            Kelvane::Vector2 quadPoints[4]; ///< camera quads: top-left, top-right, bottom-left, bottom-right
            Kelvane::SkeletonActor* actor = nullptr; ///< owned; skeletons only
            bool visible = true;
        };

        struct CameraMove
        {
            std::string cameraName;
            Kelvane::Vector2 startPosition;
            Kelvane::Vector2 endPosition;
            float startHeight = -1.0f; ///< -1 keeps the camera's size
            float endHeight = -1.0f;   ///< -1 keeps the camera's size
            float duration = 0.0f;     ///< seconds
        };

        struct TransitionData
        {
            unsigned type = 1;     ///< engine transition id: 0 wipe, 1 fade, 2 block
            float duration = 0.0f; ///< seconds
            Kelvane::PropertyList properties;
        };

        struct AnimationCue
        {
            std::string elementName;
            std::string animationName;
        };

        struct ColorCue
        {
            std::string elementName;
            Kelvane::Color color;
        };

        struct VisibilityCue
        {
            std::string elementName;
            bool visible = true;
        };

        /// Side of the render buffer made when a context loss finds none, pixels.
        static constexpr int DEFAULT_RENDER_BUFFER_SIZE = 512;
        /// Largest side a show may ask of its render buffer, pixels.
        static constexpr int MAX_RENDER_BUFFER_SIZE = 2048;
        /// Depths are kept within plus and minus this, so that layers stay whole numbers.
        static constexpr float MAX_DEPTH = 1000.0f;

        ParallaxPuppetShow();
        /// Frees the scene (_clearScene) and, when reading stopped half-way, the document.
        ~ParallaxPuppetShow();
        ParallaxPuppetShow(const ParallaxPuppetShow&) = delete;
        ParallaxPuppetShow& operator=(const ParallaxPuppetShow&) = delete;

        /// Reads the show file at `path` through the file manager (exact name); call once.
        void init(const std::string& path);
        /// Starts playback at clock 0 when loaded; before that, playback starts in the update loading ends.
        void start();
        /// One frame of `dt` seconds: loading, or cues, animations, cameras and the transition. True while
        /// loading or playing; false once finished, never started, or failed.
        bool update(float dt);
        /// Pauses the soundtrack (the clock is the owner's to stop).
        void pause();
        /// Resumes the soundtrack.
        void resume();
        /// Draws the scene through the main camera into the bound framebuffer.
        void draw();
        /// After a GL context loss: a new render buffer of the old padded size (512 x 512 when there was none).
        void recreateGraphicsContext();

        /// The soundtrack played from start() at volume 1 (shared with the owner); empty for a silent show.
        void setSoundtrack(const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& soundtrack);

        bool isLoaded() const { return mLoaded; }
        bool isPlaying() const { return mPlaying; }
        /// True once the file turned out unusable (not found, no or wrong root, nothing to show).
        bool hasFailed() const { return mFailed; }
        /// The show time in seconds.
        float getClock() const { return mClock; }
        /// The show's length in seconds; -1 for a show that never ends by itself.
        float getDuration() const { return mDuration; }
        const std::string& getPath() const { return mPath; }
        /// The camera the show is drawn through; null before one is marked main.
        SceneCamera* getMainCamera() const { return mMainCamera; }
        /// The named camera; null when there is none.
        SceneCamera* findCamera(const std::string& name);
        /// The first element of that name in file order; null when there is none.
        ShowElement* findElement(const std::string& name);
        const std::multimap<std::string, ShowElement>& getElements() const { return mElements; }
        Kelvane::Transition* getTransition() const { return mTransition; }
        const Kelvane::SharedPtr<Kelvane::RenderTexture2D>& getRenderBuffer() const { return mRenderBuffer; }
        const std::multimap<float, CameraMove>& getCameraMoves() const { return mCameraMoves; }
        const std::multimap<float, TransitionData>& getTransitions() const { return mTransitions; }
        const std::multimap<float, AnimationCue>& getAnimationCues() const { return mAnimationCues; }
        const std::multimap<float, ColorCue>& getColorCues() const { return mColorCues; }
        const std::multimap<float, VisibilityCue>& getVisibilityCues() const { return mVisibilityCues; }

        /// "skeleton" 1, "camera_quad" 2, any other word 0 (sprite); any case.
        static int _stringToElementType(const std::string& text);
        /// "wipe" 0, "fade" 1, "block" 2, any other word 1 (fade); any case.
        static unsigned _stringToTransitionType(const std::string& text);

    private:
        // ---- reading (ParallaxPuppetShowFile.cpp) ----
        void _loadFromXml(const std::string& path);
        void _gotXmlFile(void* params);
        void _parseNextNodeFromXml();
        /// Reading ended: the document is freed and the scene finished when it is ready.
        void _finishReading();
        void _readScene(_xmlNode* list);
        void _readCamera(_xmlNode* node);
        void _readCameraCurves(_xmlNode* node);
        void _readRenderBuffer(_xmlNode* node);
        void _readElements(_xmlNode* list);
        void _readElement(_xmlNode* node);
        void _readSpriteElement(_xmlNode* node, ShowElement& element, const std::string& name);
        void _readSkeletonElement(_xmlNode* node, ShowElement& element, const std::string& name);
        void _readCameraMoves(_xmlNode* list);
        void _readTransitions(_xmlNode* list);
        void _readChoreography(_xmlNode* list);
        void _readElementAnimation(_xmlNode* node);
        void _readAnimationCues(_xmlNode* list);
        void _readColorCues(_xmlNode* list);
        void _readVisibilityCues(_xmlNode* list);
        /// Logs once that the file cannot be used and leaves the player failed.
        void _fail(const char* reason);

        // ---- playback and drawing (ParallaxPuppetShow.cpp) ----
        void _doneLoading();
        void _startPlayback();
        void _fireCameraMoves(float t0, float t1);
        void _fireTransitions(float t0, float t1);
        void _fireAnimationCues(float t0, float t1);
        void _fireColorCues(float t0, float t1);
        void _fireVisibilityCues(float t0, float t1);
        void _updateCameraCurves(float dt);
        void _updateElements(float dt);
        void _draw(SceneCamera* camera, bool drawCameraQuads);
        void _drawVirtualCamera(ShowElement* element);
        void _setupRenderBuffer(int width, int height);
        /// Stores a camera under `name` (replacing one of that name) with a fresh controller bound to it.
        SceneCamera& _storeCamera(const std::string& name, const Kelvane::Camera& camera);
        /// The sprite instance an element draws, or null when its node is not one.
        Kelvane::SpriteInstance* _spriteInstanceOf(const ShowElement& element) const;
        void _clearScene();

        bool mLoaded = false;
        bool mStartRequested = false;
        float mClock = 0.0f;
        bool mPlaying = false;
        bool mAtStart = false; ///< no frame has played since the start: animation cues at 0 are still due
        std::map<std::string, SceneCamera> mCameras;
        SceneCamera* mMainCamera = nullptr;
        Kelvane::SpriteBatch mSpriteBatch;
        std::multimap<std::string, ShowElement> mElements;
        std::multimap<float, CameraMove> mCameraMoves;
        std::multimap<float, TransitionData> mTransitions;
        std::multimap<float, AnimationCue> mAnimationCues;
        std::multimap<float, ColorCue> mColorCues;
        std::multimap<float, VisibilityCue> mVisibilityCues;
        std::map<Kelvane::SpriteInstance*, Kelvane::SharedPtr<Kelvane::SpriteInstance>> mSpriteInstances;
        Kelvane::Transition* mTransition = nullptr;
        float mDuration = -1.0f;
        _xmlDoc* mDocument = nullptr;
        _xmlNode* mCurrentNode = nullptr;
        int mPendingLoads = 0;
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mSoundtrack;
        Kelvane::SharedPtr<Kelvane::RenderTexture2D> mRenderBuffer;
        bool mFailed = false;
        int mCurveWaitUpdates = 0; ///< updates spent waiting for the main camera's curves
        std::string mPath; ///< the file being played, for log lines
    };
}
