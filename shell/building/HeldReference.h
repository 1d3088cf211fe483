#pragma once
// The descriptors hold one counted reference of each kit object they built (bar or control), so
// that an object the user removed while customising is still valid when the descriptor lets it
// go.
namespace Harbor_Base
{
// `held` takes the object (its reference added) and lets go of the one it had.
template <class Counted>
void Hold(Counted*& held, Counted* object) noexcept
{
    if (held == object)
        return;
    if (object)
        object->InternalAddRef();
    if (held)
        held->InternalRelease();
    held = object;
}
} // namespace Harbor_Base
