// DirectSound's enumeration and its private device-description property set.
#include "audio/directsound_enumeration.h"

#include <mmsystem.h>
#include <dsound.h>

#include <cstring>
#include <vector>

namespace audio_devices {

namespace {

constexpr GUID clsid_directsound_private = {0x11AB3EC0, 0x25EC, 0x11D1, {0xA4, 0xD8, 0x00, 0xC0, 0x4F, 0xC2, 0x8A, 0xCA}};
constexpr GUID iid_class_factory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID iid_ks_property_set = {0x31EFAC30, 0x515C, 0x11D0, {0xA9, 0xAA, 0x00, 0xAA, 0x00, 0x61, 0xBE, 0x93}};
constexpr GUID propset_directsound_device = {0x84624F82, 0x25EC, 0x11D1, {0xA4, 0xD8, 0x00, 0xC0, 0x4F, 0xC2, 0x8A, 0xCA}};
constexpr ULONG property_description_a = 5;

// The 40-byte record of the description property (8-bit texts).
struct description_record {
    ULONG type;
    ULONG data_flow;  // 0 render, 1 capture
    GUID device_id;
    char* description;
    char* module;
    char* interface_path;
    ULONG wave_device_id;
};
// Two ULONGs, a 16-byte GUID, three 4-byte pointers and a last ULONG give 8 + 16 + 12 + 4 = 40.
// With 8-byte pointers the size differs and the build stops here.
static_assert(sizeof(description_record) == 40, "the property's record is 40 bytes on 32-bit Windows");

using get_class_object_fn = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);

// Asks the class factory inside dsound.dll directly instead of calling CoCreateInstance. On
// success the caller owns one reference in `out` and must release it; when the DLL, its entry
// point or the factory cannot be had, `out` stays null.
HRESULT create_private_property_set(IKsPropertySet** out)
{
    *out = nullptr;
    // Finds the DLL if it is already loaded and adds no reference, so there is no handle to free.
    HMODULE dsound = GetModuleHandleW(L"dsound.dll");
    if (!dsound)
        return E_FAIL;
    auto get_class_object =
        reinterpret_cast<get_class_object_fn>(reinterpret_cast<void*>(GetProcAddress(dsound, "DllGetClassObject")));
    if (!get_class_object)
        return E_FAIL;
    IClassFactory* factory = nullptr;
    HRESULT hr = get_class_object(clsid_directsound_private, iid_class_factory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(nullptr, iid_ks_property_set, reinterpret_cast<void**>(out));
    factory->Release();
    return hr;
}

// Building a std::string from a null pointer is undefined, and DirectSound may pass null texts, as
// it does for the default device's module.
std::string text_or_empty(const char* s) { return s ? std::string(s) : std::string(); }

struct enumeration_context {
    const directsound_api::device_callback* callback;
};

// Carries DirectSound's C callback over to the std::function. The context lives on the stack of
// enumerate(), which is enough because the enumeration finishes before that call returns.
BOOL CALLBACK enumeration_trampoline(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context)
{
    auto* ctx = static_cast<enumeration_context*>(context);
    try {
        return (*ctx->callback)(guid, text_or_empty(description), text_or_empty(module)) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;  // nothing may unwind through DirectSound
    }
}

class windows_directsound final : public directsound_api {
public:
    bool enumerate(bool capture, const device_callback& callback) override
    {
        enumeration_context ctx{&callback};
        const HRESULT hr = capture ? DirectSoundCaptureEnumerateA(enumeration_trampoline, &ctx)
                                   : DirectSoundEnumerateA(enumeration_trampoline, &ctx);
        return SUCCEEDED(hr);
    }

    bool query_device_description(const GUID& device, device_description& out) override
    {
        IKsPropertySet* props = nullptr;
        if (FAILED(create_private_property_set(&props)) || !props)
            return false;
        description_record probe{};
        probe.device_id = device;
        ULONG needed = 0;
        // This call is made for the size alone. Its result is not looked at: if it writes no size,
        // `needed` stays 0 and the test below fails.
        props->Get(propset_directsound_device, property_description_a, nullptr, 0, &probe, sizeof(probe), &needed);
        bool ok = false;
        if (needed >= sizeof(description_record)) {
            std::vector<unsigned char> buffer(needed);
            // The second call reads the device GUID from the same buffer that it fills, so the
            // probe has to be at its front.
            std::memcpy(buffer.data(), &probe, sizeof(probe));
            ULONG returned = 0;
            if (SUCCEEDED(props->Get(propset_directsound_device, property_description_a, nullptr, 0, buffer.data(),
                                     needed, &returned))) {
                description_record record;
                std::memcpy(&record, buffer.data(), sizeof(record));
                // The texts are copied while the buffer is alive, because the record's pointers
                // may lead into it.
                out.description = text_or_empty(record.description);
                out.render = record.data_flow == 0;
                out.interface_path = text_or_empty(record.interface_path);
                ok = true;
            }
        }
        props->Release();
        return ok;
    }
};

}  // namespace

directsound_api& system_directsound()
{
    static windows_directsound api;
    return api;
}

}  // namespace audio_devices
