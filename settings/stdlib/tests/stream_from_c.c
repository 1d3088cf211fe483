/* Calls a stream through its plain function tables, as a module written in C does. */
#include <harbor/HBStream.h>

/* Copies at most capacity - 1 characters and then a terminator, so capacity must be at least 1. If
   a call before GetBuffer fails, text is left untouched. */
HBSTATUS UseStreamFromC(IHBStream* stream, wchar_t* text, uint32_t capacity)
{
    IHBStream* child = 0;
    IHBStreamBuffer* buffer = 0;
    const wchar_t* value = 0;
    uint32_t length = 0;
    uint32_t i;
    HBSTATUS status = stream->vtbl->CreateChild(stream, L"Child", &child);
    if (status != HB_OK)
        return status;
    status = child->vtbl->SetAttribute(child, L"name", L"from C");
    if (status == HB_OK)
        status = child->vtbl->AddValue(child, L"Value", L"42");
    if (status == HB_OK)
        status = child->vtbl->GetAttribute(child, L"name", &buffer);
    if (status == HB_OK)
    {
        status = buffer->vtbl->GetBuffer(buffer, &value, &length);
        for (i = 0; status == HB_OK && i < length && i + 1 < capacity; ++i)
            text[i] = value[i];
        text[i] = 0;
        /* A count of 2 after AddRef proves that GetAttribute handed over exactly one reference. */
        if (buffer->vtbl->AddRef(buffer) != 2 || buffer->vtbl->Release(buffer) != 1)
            status = HB_FAIL;
        buffer->vtbl->Release(buffer);
    }
    /* Runs on failure too, and expects 0 because the child had no other owner. */
    if (child->vtbl->Release(child) != 0)
        status = HB_FAIL;
    return status;
}
