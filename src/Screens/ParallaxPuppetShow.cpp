/*
 * Plays a scripted show of sprites, skeletons and camera quads, drawn with a depth parallax and
 * driven by cue tables on one clock. While loading, each update handles one XML node; _doneLoading
 * then sets the layers and begins playback if start came early. From there each update moves the
 * clock, fires the cues it passed, moves cameras and elements and checks for the end. Cues find
 * their targets by name. draw renders through the main camera, and a camera quad renders the scene
 * again from another camera into a shared buffer.
 */
#include <Pondle/Screens/ParallaxPuppetShow.h>

#include <GLES/gl.h>
#include <libxml/tree.h>

#include <algorithm>

#include <Kelvane/Animation/Animation.h>
#include <Kelvane/Animation/AnimationManager.h>
#include <Kelvane/SkeletalAnimation/Skeleton.h>
#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Sprites/SpriteInstance.h>
#include <Kelvane/Graphics/Textures/RenderTexture2D.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Kelvane/Sound/SoundEffectInstance.h>

namespace Pondle
{
    namespace
    {
        // _startPlayback and _doneLoading both look the camera curves up under this name, so the
        // curves have to be registered under it.
        const char* const kCameraAnimation = "CAMERA";
        // The model-view offset every show picture is drawn at.
        const float kModelViewZ = -0.11f;
        // Skeleton, props and emitters.
        const unsigned kSkeletonDrawParts = 13;
        // File reads finish before they return, so camera curves that have not arrived after this many updates
        // never will; the show then plays without them.
        const int kCurveWaitUpdates = 30;

        // Calls `fire` for every cue of `table` whose time lies in (t0, t1], or [t0, t1] with `fromStart`, in
        // time order (file order among equal times).
        template <typename Cue, typename Fire>
        void fireCuesIn(const std::multimap<float, Cue>& table, float t0, float t1, bool fromStart, Fire fire)
        {
            // For t0 = 0, lower_bound takes in a cue at 0 and upper_bound leaves it out. A cue at
            // exactly t1 fires now and is left out by the next call, whose t0 is this t1. Needs t1
            // >= t0, since the loop would otherwise step past `end`.
            auto it = fromStart ? table.lower_bound(t0) : table.upper_bound(t0);
            const auto end = table.upper_bound(t1);
            for (; it != end; ++it)
                fire(it->second);
        }

        void loadModelView()
        {
            // Loads the identity first, so repeated calls within a frame do not pile up the
            // offset. Leaves GL_MODELVIEW as the current matrix mode.
            const Kelvane::GLDispatch& gl = Kelvane::gl();
            gl.MatrixMode(GL_MODELVIEW);
            gl.LoadIdentity();
            gl.Translatef(0.0f, 0.0f, kModelViewZ);
        }

        // The size of `camera` at `height` with its current aspect; a height of -1 (or a camera without a usable
        // height) keeps the size it has.
        Kelvane::Vector2 sizeAtHeight(const Kelvane::Camera& camera, float height)
        {
            // A 480 by 320 camera at height 160 becomes 240 by 160. The negated comparison also
            // turns away a NaN height, which `size.y <= 0` would let through to the division.
            const Kelvane::Vector2 size = camera.getSize();
            if (height <= 0.0f || !(size.y > 0.0f))
                return size;
            return Kelvane::Vector2(height * size.x / size.y, height);
        }
    }

    // The animated height starts at the camera's own, so _updateCameraCurves keeps the size until
    // something writes another height.
    ParallaxPuppetShow::SceneCamera::SceneCamera(const Kelvane::Camera& initial)
        : camera(initial), animatedHeight(initial.getSize().y)
    {
    }

    ParallaxPuppetShow::ParallaxPuppetShow() = default;

    // Loading cannot finish while mDocument is set, so a document found here belongs to a show
    // that never got that far.
    ParallaxPuppetShow::~ParallaxPuppetShow()
    {
        if (mDocument)
            xmlFreeDoc(mDocument);
        mDocument = nullptr;
        _clearScene();
    }

    // ---- the owner's calls ----

    void ParallaxPuppetShow::init(const std::string& path) { _loadFromXml(path); }

    // May be called while the show is still loading: the request is kept and _doneLoading carries
    // it out. On a loaded show it starts the clock from 0 at once; after a failure it does
    // nothing.
    void ParallaxPuppetShow::start()
    {
        if (mFailed)
            return;
        if (mLoaded)
            _startPlayback();
        else
            mStartRequested = true;
    }

    void ParallaxPuppetShow::_startPlayback()
    {
        mPlaying = true;
        mClock = 0.0f;
        mAtStart = true;
        // The manager is gone if _doneLoading gave up waiting for the curves; the show then plays
        // without them.
        if (mMainCamera && mMainCamera->animationManager)
            mMainCamera->animationManager->playAnimation(kCameraAnimation, Kelvane::APM_PlayOnce, 0);
        if (mSoundtrack)
            mSoundtrack->play(1.0f);
    }

    // Set it before playback begins: _startPlayback is what calls play, and a soundtrack set later
    // is not started here.
    void ParallaxPuppetShow::setSoundtrack(const Kelvane::SharedPtr<Kelvane::SoundEffectInstance>& soundtrack)
    {
        mSoundtrack = soundtrack;
    }

    // Holds the sound only. The clock moves in update, so the owner has to stop calling update as
    // well to keep cues and sound together.
    void ParallaxPuppetShow::pause()
    {
        if (mSoundtrack)
            mSoundtrack->pause();
    }

    void ParallaxPuppetShow::resume()
    {
        if (mSoundtrack)
            mSoundtrack->resume();
    }

    // Returns true while the owner should keep calling, which covers loading as well as playing.
    // False means failed, ended, or loaded without having been started.
    bool ParallaxPuppetShow::update(float dt)
    {
        if (mFailed)
            return false;
        if (!mLoaded)
        {
            // One node per call spreads the parsing over frames. The end of loading has to wait
            // until no load is pending, the document is gone and the main camera has its animation
            // manager.
            if (mCurrentNode)
                _parseNextNodeFromXml();
            else if (mPendingLoads == 0 && !mDocument && mMainCamera && mMainCamera->animationManager)
                _doneLoading();
            // mFailed is tested again because the step above may have set it. In the frame that
            // completes loading, the result is true only if start had already been called.
            return !mFailed && (!mLoaded || mPlaying);
        }
        if (!mPlaying)
            return false;

        const float t0 = mClock;
        const float t1 = t0 + dt;
        mClock = t1;
        // Cues fire before anything moves, so a camera move or animation started in this frame
        // already advances by this frame's dt.
        _fireCameraMoves(t0, t1);
        _fireTransitions(t0, t1);
        _fireAnimationCues(t0, t1);
        _fireColorCues(t0, t1);
        _fireVisibilityCues(t0, t1);
        _updateCameraCurves(t1 - t0);
        _updateElements(dt);
        for (auto& entry : mCameras)
        {
            entry.second.controller.update(dt);
            entry.second.camera.update(dt);
        }
        // The finished transition is deleted and nulled at once, since _draw draws whatever
        // mTransition points to.
        if (mTransition && mTransition->update(dt) == Kelvane::Transition::PHASE_DONE)
        {
            delete mTransition;
            mTransition = nullptr;
        }
        // A duration of 0 or less means the show does not end by itself. The cues of this step
        // have already fired, so one at exactly mDuration still takes effect, and the closing
        // frame itself returns true.
        if (mDuration > 0.0f && mClock > mDuration)
        {
            mPlaying = false;
            if (mSoundtrack)
                mSoundtrack->stop();
        }
        return true;
    }

    // ---- end of loading ----

    void ParallaxPuppetShow::_doneLoading()
    {
        if (mMainCamera && mMainCamera->animationManager)
        {
            Kelvane::Animation* curves = mMainCamera->animationManager->getAnimation(kCameraAnimation);
            // A length of 0 is taken as curves that are still on their way. Returning here leaves
            // mLoaded unset, so the next update comes back to this check.
            if (curves && curves->getLength() <= 0.0f)
            {
                // The counter is raised before the comparison: calls 1 to 29 return and the 30th
                // gives up.
                if (++mCurveWaitUpdates < kCurveWaitUpdates)
                    return;
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN,
                                        "Puppet show %s: its camera curves never arrived; the camera stays put\n",
                                        mPath.c_str());
                // Once the manager is gone update no longer calls _doneLoading, so this same call
                // has to go on and either fail or finish the loading.
                delete mMainCamera->animationManager;
                mMainCamera->animationManager = nullptr;
            }
        }
        if (mElements.empty())
        {
            _fail("it has nothing to show");
            return;
        }

        // The most negative depth is lifted to 0 so that layers start at 0; the integer part is enough since
        // layers keep two decimals of depth.
        float smallestDepth = MAX_DEPTH;
        for (const auto& entry : mElements)
            smallestDepth = std::min(smallestDepth, entry.second.depth);
        // With depths -2 and 0.25 the offset is 2, which gives layers 0 and 225 before each
        // element's layerBias is added.
        const int offset = smallestDepth < 0.0f ? static_cast<int>(-smallestDepth) : 0;
        for (auto& entry : mElements)
        {
            ShowElement& element = entry.second;
            if (element.node)
                element.node->setLayer(static_cast<int>((element.depth + offset) * 100.0f) + element.layerBias);
        }

        mLoaded = true;
        if (mStartRequested)
        {
            mStartRequested = false;
            _startPlayback();
        }
    }

    // ---- cues ----

    void ParallaxPuppetShow::_fireCameraMoves(float t0, float t1)
    {
        fireCuesIn(mCameraMoves, t0, t1, false, [this](const CameraMove& move) {
            SceneCamera* scene = findCamera(move.cameraName);
            if (!scene)
                return;
            // Both sizes are worked out before the controller is touched, so a height of -1 at
            // either end stands for the size the camera has as the cue fires. Moves for an unknown
            // camera are skipped.
            const Kelvane::Vector2 startSize = sizeAtHeight(scene->camera, move.startHeight);
            const Kelvane::Vector2 endSize = sizeAtHeight(scene->camera, move.endHeight);
            scene->controller.setMovement(move.startPosition, startSize);
            scene->controller.queueMovement(move.endPosition, endSize, move.duration, 0.0f, 0.0f, false);
        });
    }

    void ParallaxPuppetShow::_fireTransitions(float t0, float t1)
    {
        fireCuesIn(mTransitions, t0, t1, false, [this](const TransitionData& cue) {
            // mTransition owns its object, so the running transition is freed before it is
            // replaced. When several cues fall into one frame, the latest wins. If none could be
            // created, the pointer stays null and nothing is drawn.
            delete mTransition;
            mTransition = Kelvane::TransitionLoader::createTransition(cue.type);
            if (mTransition)
                mTransition->setup(cue.duration, cue.properties);
        });
    }

    void ParallaxPuppetShow::_fireAnimationCues(float t0, float t1)
    {
        // Only the first frame takes in its start too, so that an animation cued at 0 plays; every cue fires once.
        fireCuesIn(mAnimationCues, t0, t1, mAtStart, [this](const AnimationCue& cue) {
            ShowElement* element = findElement(cue.elementName);
            // A cue whose element is unknown or has no animations passes without effect.
            if (element && element->animationManager)
                element->animationManager->playAnimation(cue.animationName, Kelvane::APM_PlayOnce, 0);
        });
        mAtStart = false;
    }

    void ParallaxPuppetShow::_fireColorCues(float t0, float t1)
    {
        fireCuesIn(mColorCues, t0, t1, false, [this](const ColorCue& cue) {
            ShowElement* element = findElement(cue.elementName);
            if (!element || !element->node)
                return;
            // The static casts rely on the element's type matching its node. Camera quads match
            // neither branch and keep no colour.
            if (element->type == ET_SKELETON)
                static_cast<Kelvane::Skeleton*>(element->node)->setColor(cue.color);
            else if (element->type == ET_SPRITE)
            {
                // A sprite element's node is either a SpriteInstance or a whole Sprite, and the
                // type value does not say which, so the instance check has to come before the
                // cast.
                if (Kelvane::SpriteInstance* instance = _spriteInstanceOf(*element))
                    instance->setColor(cue.color);
                else
                    static_cast<Kelvane::Sprite*>(element->node)->setColor(cue.color);
            }
        });
    }

    void ParallaxPuppetShow::_fireVisibilityCues(float t0, float t1)
    {
        fireCuesIn(mVisibilityCues, t0, t1, false, [this](const VisibilityCue& cue) {
            // Affects drawing alone: _updateElements still runs hidden elements, so their
            // animations have moved on by the time they are shown again.
            if (ShowElement* element = findElement(cue.elementName))
                element->visible = cue.visible;
        });
    }

    // ---- per-frame motion ----

    void ParallaxPuppetShow::_updateCameraCurves(float dt)
    {
        for (auto& entry : mCameras)
        {
            SceneCamera& scene = entry.second;
            if (!scene.animationManager)
                continue;
            // The curves reach the camera through animatedX, animatedY and animatedHeight, which
            // are copied over after the manager's update so that the camera gets this frame's
            // values.
            scene.animationManager->update(dt);
            // A running camera move refuses both, so queued moves win over the curves while they last.
            scene.camera.setPosition(Kelvane::Vector2(scene.animatedX, scene.animatedY));
            scene.camera.setSize(sizeAtHeight(scene.camera, scene.animatedHeight));
        }
    }

    void ParallaxPuppetShow::_updateElements(float dt)
    {
        for (auto& entry : mElements)
        {
            ShowElement& element = entry.second;
            // Animations run before the actor or sprite, so those update from the values just
            // animated.
            if (element.animationManager)
                element.animationManager->update(dt);
            if (element.type == ET_SKELETON && element.actor)
                element.actor->update(dt);
            else if (element.type == ET_SPRITE && element.node)
            {
                if (Kelvane::SpriteInstance* instance = _spriteInstanceOf(element))
                    instance->update(dt);
                else
                    static_cast<Kelvane::Sprite*>(element.node)->update(dt);
            }
        }
    }

    // ---- drawing ----

    void ParallaxPuppetShow::draw()
    {
        if (mLoaded && mMainCamera)
            _draw(mMainCamera, true);
    }

    // One pass over the visible elements as seen by `camera`. It runs once for the screen and once
    // more for each visible quad that has a source camera and a buffer.
    void ParallaxPuppetShow::_draw(SceneCamera* camera, bool drawCameraQuads)
    {
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_IMMEDIATE_LAYERED);
        Kelvane::Vector2 centre = camera->camera.getPosition();
        Kelvane::Vector2 size = camera->camera.getSize();
        mSpriteBatch.setCameraProjectionMatrix(centre, size);
        loadModelView();

        for (auto& entry : mElements)
        {
            ShowElement& element = entry.second;
            if (!element.visible)
                continue;
            if (element.type == ET_CAMERA_QUAD)
            {
                // The pass that fills the render buffer leaves quads out. Otherwise a quad would
                // start another pass from within its own and bind the buffer that is being drawn
                // into.
                if (drawCameraQuads)
                    _drawVirtualCamera(&element);
                continue;
            }
            if (!element.node)
                continue;
            if (element.type == ET_SKELETON)
            {
                if (!element.actor)
                    continue;
                const Kelvane::Vector2 p = element.node->getWorldPosition2D();
                // The offset grows with the distance from the camera centre. With the centre at x
                // 100 and the element at 140, depth 0.5 draws it at 160, depth 0 leaves it at 140
                // and depth -1 puts it on the centre.
                element.actor->setPosition(p + (p - centre) * element.depth);
                element.actor->draw(&mSpriteBatch, kSkeletonDrawParts);
                element.actor->setPosition(p);
            }
            else
            {
                const Kelvane::Vector2 p = element.node->getLocalPosition2D();
                element.node->setLocalPosition2D(p + (p - centre) * element.depth);
                element.node->draw(&mSpriteBatch);
                // The true position comes back after drawing; without this the offset would add up
                // with every pass.
                element.node->setLocalPosition2D(p);
            }
        }

        mSpriteBatch.flush();
        // Drawn after the flush so that it lies over the batched pictures. The passes for camera
        // quads come through here too.
        if (mTransition)
            mTransition->draw();
    }

    void ParallaxPuppetShow::_drawVirtualCamera(ShowElement* element)
    {
        SceneCamera* source = findCamera(element->sourceCamera);
        if (!source || !mRenderBuffer)
            return;
        const Kelvane::Vector2 sourceSize = source->camera.getSize();
        // Both sides have to be positive because the aspect divides by the height and is itself a
        // divisor below.
        if (!(sourceSize.x > 0.0f && sourceSize.y > 0.0f))
            return;

        // One table for every quad: the picture fills only the part of the padded buffer its aspect needs.
        static Kelvane::Vector2 sQuadUVs[4];
        const float bufferWidth = static_cast<float>(mRenderBuffer->getWidth());
        const float bufferHeight = static_cast<float>(mRenderBuffer->getHeight());
        const float aspect = sourceSize.x / sourceSize.y;
        // Fits the source's aspect into the buffer, by width first. In a 512 by 512 buffer a 480
        // by 320 camera fills 512 by 341.3, so u is 1 and v about 0.67. A 320 by 480 camera would
        // need a height of 768, so it is cut to 341.3 by 512.
        float pictureWidth = bufferWidth;
        float pictureHeight = bufferWidth / aspect;
        if (pictureHeight > bufferHeight)
        {
            pictureHeight = bufferHeight;
            pictureWidth = bufferHeight * aspect;
        }
        const float u = pictureWidth / bufferWidth;
        const float v = pictureHeight / bufferHeight;
        // The order has to match the element's quadPoints: the edge at v first, then the edge at
        // 0, each from u = 0 to u.
        sQuadUVs[0] = Kelvane::Vector2(0.0f, v);
        sQuadUVs[1] = Kelvane::Vector2(u, v);
        sQuadUVs[2] = Kelvane::Vector2(0.0f, 0.0f);
        sQuadUVs[3] = Kelvane::Vector2(u, 0.0f);

        // Pictures batched so far belong to the main view and have to go out before the buffer is
        // bound, or they would land in it.
        mSpriteBatch.flush();
        mRenderBuffer->bind();
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        Kelvane::GraphicsGL::setViewport(0, 0, static_cast<int>(pictureWidth), static_cast<int>(pictureHeight));
        // Last frame's picture must not show through where nothing is drawn this frame.
        gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        _draw(source, false);
        mRenderBuffer->unbind();

        if (!mMainCamera)
            return;
        // The nested _draw left the source camera's projection behind, so the main camera's is set
        // again and the batch restarted, for this quad and for the elements that follow it.
        Kelvane::Vector2 centre = mMainCamera->camera.getPosition();
        Kelvane::Vector2 size = mMainCamera->camera.getSize();
        mSpriteBatch.setCameraProjectionMatrix(centre, size);
        loadModelView();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_IMMEDIATE_LAYERED);
        // The quad is placed by its own points and gets no depth offset. All quads share one
        // buffer, so this one has to be sent out before the next refills it, which the flush ahead
        // of bind sees to.
        mSpriteBatch.drawVerts(0, mRenderBuffer, 4, false, element->quadPoints, sQuadUVs, nullptr);
    }

    // The format keeps an alpha channel, which the clear to transparent black in
    // _drawVirtualCamera needs.
    void ParallaxPuppetShow::_setupRenderBuffer(int width, int height)
    {
        mRenderBuffer = Kelvane::createRenderTexture2D(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                       Kelvane::TIMC_R4G4B4A4);
    }

    // GL objects do not outlive their context, so the buffer is made anew at the size it had, or
    // at the default size if there was none. Its picture needs no saving, since each quad redraws
    // it before use.
    void ParallaxPuppetShow::recreateGraphicsContext()
    {
        int width = DEFAULT_RENDER_BUFFER_SIZE;
        int height = DEFAULT_RENDER_BUFFER_SIZE;
        if (mRenderBuffer)
        {
            width = static_cast<int>(mRenderBuffer->getWidth());
            height = static_cast<int>(mRenderBuffer->getHeight());
            mRenderBuffer->invalidate();
        }
        _setupRenderBuffer(width, height);
    }

    // ---- lookups and the scene's end ----

    ParallaxPuppetShow::SceneCamera* ParallaxPuppetShow::findCamera(const std::string& name)
    {
        // The pointer stays valid until that camera is erased or replaced through _storeCamera, so
        // look it up again rather than keep it.
        auto found = mCameras.find(name);
        return found == mCameras.end() ? nullptr : &found->second;
    }

    ParallaxPuppetShow::ShowElement* ParallaxPuppetShow::findElement(const std::string& name)
    {
        // Equal names keep file order, so the lower bound is the first element of that name in the file.
        auto found = mElements.lower_bound(name);
        // lower_bound returns the first entry not ordered before `name`, which may be a different
        // name, hence the comparison.
        return found == mElements.end() || found->first != name ? nullptr : &found->second;
    }

    // Stores a copy of `camera` under `name`, replacing an earlier camera of that name together
    // with its animations.
    ParallaxPuppetShow::SceneCamera& ParallaxPuppetShow::_storeCamera(const std::string& name,
                                                                     const Kelvane::Camera& camera)
    {
        auto old = mCameras.find(name);
        bool wasMain = false;
        if (old != mCameras.end())
        {
            // mMainCamera points into the map, so whether it meant this entry has to be noted
            // before the erase leaves it dangling.
            wasMain = mMainCamera == &old->second;
            delete old->second.animationManager;
            mCameras.erase(old);
        }
        // Built in place, so the scene has its final address from the start and pointers to its
        // members hold.
        auto stored = mCameras.emplace(std::piecewise_construct, std::forward_as_tuple(name),
                                       std::forward_as_tuple(camera));
        SceneCamera& scene = stored.first->second;
        // The controller gets the camera stored in the map, not the argument, which may be gone
        // after this call.
        scene.controller.initCamera(&scene.camera);
        if (wasMain)
            mMainCamera = &scene;
        return scene;
    }

    Kelvane::SpriteInstance* ParallaxPuppetShow::_spriteInstanceOf(const ShowElement& element) const
    {
        // Null for a whole Sprite and also for a sprite element without a node, as a dynamic_cast
        // of null gives null.
        return element.type == ET_SPRITE ? dynamic_cast<Kelvane::SpriteInstance*>(element.node) : nullptr;
    }

    // Frees the scene and empties its tables. Pointers are nulled as they are freed, so a second
    // call finds nothing left to free.
    void ParallaxPuppetShow::_clearScene()
    {
        delete mTransition;
        mTransition = nullptr;
        for (auto& entry : mElements)
        {
            ShowElement& element = entry.second;
            // The animations go first: their tracks point at the nodes and the actor.
            delete element.animationManager;
            element.animationManager = nullptr;
            if (element.type == ET_SKELETON)
                delete element.actor; // the actor owns its skeleton, the element's node
            else if (element.type == ET_SPRITE && element.node && !_spriteInstanceOf(element))
                delete element.node;
            element.actor = nullptr;
            element.node = nullptr;
        }
        mElements.clear();
        // The managers are raw pointers that clearing the map would not free. mMainCamera points
        // into the map and is reset right after it.
        for (auto& entry : mCameras)
            delete entry.second.animationManager;
        mCameras.clear();
        mMainCamera = nullptr;
        mCameraMoves.clear();
        mTransitions.clear();
        mAnimationCues.clear();
        mColorCues.clear();
        mVisibilityCues.clear();
        mSpriteInstances.clear();
    }

    // Ignores case; a word that is not known, or an empty one, counts as a sprite.
    int ParallaxPuppetShow::_stringToElementType(const std::string& text)
    {
        const std::string word = Kelvane::StringHelper::toLower(text);
        if (word == "skeleton")
            return ET_SKELETON;
        if (word == "camera_quad")
            return ET_CAMERA_QUAD;
        return ET_SPRITE;
    }

    // Ignores case; a word other than "wipe" or "block" gives a fade, so a misspelt type still
    // yields a transition type.
    unsigned ParallaxPuppetShow::_stringToTransitionType(const std::string& text)
    {
        const std::string word = Kelvane::StringHelper::toLower(text);
        if (word == "wipe")
            return Kelvane::TransitionLoader::TT_Wipe;
        if (word == "block")
            return Kelvane::TransitionLoader::TT_Block;
        return Kelvane::TransitionLoader::TT_Fade;
    }
}
