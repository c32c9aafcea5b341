#pragma once

#include <map>
#include <string>
#include <vector>

#include <Pondle/Interactive/InteractiveObject.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    /// A solid tube along a path of points: it builds its own collision outline around the path and its own
    /// visuals, one straight sprite per segment with elbow sprites chosen by the turn at each joint, or, for a
    /// smooth pipe, a chain of cubic Bezier curves drawn as one textured strip. The world also lays pipes as
    /// the tracks of objects moving along motor paths. Lengths are object units, angles radians unless named.
    class Pipe : public InteractiveObject
    {
    public:
        enum PipeType
        {
            PT_Segmented = 0,
            PT_Smooth = 1
        };

        /// An on, non-interactive pipe at `position`, `angle` radians, `scale`.
        Pipe(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);
        /// Frees the strip and the generated sprites.
        ~Pipe() override;

        /// The base keys, then the pipe's own; PathPoints rebuilds the outline and visuals where it stands.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// Tiled straight segments on the back layer when they are background sprites, then the base.
        void drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
        /// The smooth strip on the middle layer, or tiled foreground segments on the back layer, then the base.
        void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;

        /// Rebuilds the collision outline from `path` (object space).
        void updateCollisionByPath(const std::vector<Kelvane::Vector2>& path);
        /// Rebuilds the sprites (segmented) or the strip (smooth; from the outline, `path` unused).
        void updateVisualsByPath(const std::vector<Kelvane::Vector2>& path);

        /// The segmented outline of `path` for a pipe `width` wide, bevelling joints whose half-turn exceeds
        /// `cornerAngle` radians; empty for fewer than 2 points.
        static std::vector<Kelvane::Vector2> segmentedOutline(const std::vector<Kelvane::Vector2>& path, float width,
                                                              float cornerAngle);
        /// The smooth outline: `segments` points per side of every whole cubic curve of `path`.
        static std::vector<Kelvane::Vector2> smoothOutline(const std::vector<Kelvane::Vector2>& path, float width,
                                                           int segments);

        std::vector<Kelvane::Vector2> mPipePath;
        int mPipeType;
        bool mGenerateCollision;
        float mPipeWidth;
        float mCornerAngle;  ///< degrees
        float mFlipAngleMin;
        float mFlipAngleMax;
        std::string mStraightSpriteName;
        float mStraightRepeatStep;
        std::map<float, std::string> mCorners;  ///< joint angle in degrees to texture name without ".png"
        float mAngleOffset;
        bool mSpritesAreForeground;
        bool mAddEndcaps;
        float mCornerScaleFactor;
        float mEndSegmentMinDistance;
        int mSegmentsPerCurve;
        Kelvane::SharedPtr<Kelvane::Texture> mSmoothTexture;
        std::vector<Kelvane::Vector2> mStripLocal;
        std::vector<Kelvane::Vector2> mStripWorld;
        std::vector<Kelvane::Vector2> mStripUV;
        int mStripVertexCount;
        float mStripUVLength;

    protected:
        /// Without GenerateCollision the pipe keeps no shapes.
        void _initFinished() override;

    private:
        void _readCorners(const std::string& text);
        void _buildSegmentSprites(const std::vector<Kelvane::Vector2>& path);
        void _buildCornerSprites(const std::vector<Kelvane::Vector2>& path, const Kelvane::Vector2& firstEnd,
                                 const Kelvane::Vector2& lastEnd);
        std::string _cornerFor(float turnDegrees) const;
        void _buildStrip();
        void _drawRepeatingSegments(Kelvane::SpriteBatch* batch);
        void _addGeneratedSprite(Kelvane::Sprite* sprite, const Kelvane::Vector2& position, float angle,
                                 const Kelvane::Vector2& scale, DrawLayer layer);

        /// The last smooth outline, which the strip is made from even when the pipe keeps no shapes.
        std::vector<Kelvane::Vector2> mSmoothOutline;
        bool mLoaded;
    };
}
