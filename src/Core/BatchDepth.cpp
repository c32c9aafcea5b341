/*
 * Shifts the model-view matrix for the object's lifetime; the destructor selects model-view again
 * before popping, because drawing in between may have switched the mode.
 */
#include <Pondle/Core/BatchDepth.h>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/SpriteBatch.h>

namespace Pondle
{
    using Kelvane::gl;

    BatchDepth::BatchDepth()
    {
        gl().MatrixMode(GL_MODELVIEW);
        gl().PushMatrix();
        gl().Translatef(0.0f, 0.0f, Kelvane::SpriteBatch::VISIBLE_DEPTH);
    }

    BatchDepth::~BatchDepth()
    {
        gl().MatrixMode(GL_MODELVIEW);
        gl().PopMatrix();
    }
}
