/*
 * Sets the volume of a playback endpoint and mutes the hardware path from a capture endpoint's
 * device to a playback endpoint, through Windows Core Audio. Each operation starts from endpoint
 * ids and looks everything up afresh, so nothing is kept between calls. For muting, both endpoints
 * are followed to the parts they connect to, the signal path between these is listed, and the
 * first mute control on it is switched on.
 */
#include "audio/core_audio.h"

#include <windows.h>
#include <mmdeviceapi.h>
#include <endpointvolume.h>
#include <devicetopology.h>

#include <algorithm>

namespace audio_devices {

namespace {

constexpr GUID clsid_device_enumerator = {0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
constexpr GUID iid_device_enumerator = {0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
constexpr GUID iid_endpoint_volume = {0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};
constexpr GUID iid_device_topology = {0x2A07407E, 0x6497, 0x4A18, {0x97, 0x87, 0x32, 0xF7, 0x9B, 0xD0, 0xD9, 0x8F}};
constexpr GUID iid_part = {0xAE2DE0E4, 0x5BCA, 0x4F2D, {0xAA, 0x46, 0x5D, 0x13, 0xF8, 0xFD, 0xB3, 0xA9}};
constexpr GUID iid_audio_mute = {0xDF45AEEA, 0xB74A, 0x4B6B, {0xAF, 0xAD, 0x23, 0x66, 0xB6, 0xAA, 0x01, 0x2E}};

// Releases a COM interface at scope end.
template <typename T>
struct com_ptr {
    T* p = nullptr;
    com_ptr() = default;
    // A copy would release the same reference twice.
    com_ptr(const com_ptr&) = delete;
    com_ptr& operator=(const com_ptr&) = delete;
    ~com_ptr()
    {
        if (p)
            p->Release();
    }
    // Meant for an empty pointer: filling it again would lose the reference it holds.
    T** out() { return &p; }
    // The type is lost here, so the interface id passed along must be the one of T.
    void** out_void() { return reinterpret_cast<void**>(&p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// COM for the calling thread, for the span of one operation.
struct com_scope {
    HRESULT hr;
    // Fails when the thread already runs COM in another mode. The operation then goes on with that
    // COM, and the destructor must not undo what this object did not start.
    com_scope() : hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~com_scope()
    {
        // Includes S_FALSE, given when COM was already up in this mode; that call needs its
        // CoUninitialize too.
        if (SUCCEEDED(hr))
            CoUninitialize();
    }
};

std::wstring widen_utf8(const std::string& s)
{
    // MultiByteToWideChar treats a length of 0 as an error.
    if (s.empty())
        return {};
    // The first call only counts, the second converts. With the length given, no terminator is
    // counted: two bytes of "é" make one character.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

bool get_device(IMMDeviceEnumerator* enumerator, const std::string& id, IMMDevice** out)
{
    const std::wstring wid = widen_utf8(id);
    return SUCCEEDED(enumerator->GetDevice(wid.c_str(), out));
}

// The part on the far side of an endpoint's connector 0.
bool connected_part(IMMDevice* device, IPart** out)
{
    com_ptr<IDeviceTopology> topology;
    if (FAILED(device->Activate(iid_device_topology, CLSCTX_ALL, nullptr, topology.out_void())))
        return false;
    com_ptr<IConnector> connector;
    // The endpoint's own topology is just the near end; the parts that process sound lie across
    // this connection.
    if (FAILED(topology->GetConnector(0, connector.out())))
        return false;
    com_ptr<IConnector> other;
    if (FAILED(connector->GetConnectedTo(other.out())))
        return false;
    // The signal path is asked for between parts, so the connector is turned into its part
    // interface. The caller owns the reference.
    return SUCCEEDED(other->QueryInterface(iid_part, reinterpret_cast<void**>(out)));
}

bool signal_path_parts(const std::string& render_id, const std::string& capture_id, IPartsList** out)
{
    com_ptr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CoCreateInstance(clsid_device_enumerator, nullptr, CLSCTX_ALL, iid_device_enumerator,
                                enumerator.out_void())))
        return false;
    com_ptr<IMMDevice> render, capture;
    if (!get_device(enumerator.p, render_id, render.out()) || !get_device(enumerator.p, capture_id, capture.out()))
        return false;
    com_ptr<IPart> render_part, capture_part;
    if (!connected_part(render.p, render_part.out()) || !connected_part(capture.p, capture_part.out()))
        return false;
    com_ptr<IDeviceTopology> topology;
    // Taken from the render part, so this is the topology of the device behind the endpoint, where
    // the path search has to run.
    if (FAILED(render_part->GetTopologyObjects(topology.out())))
        return false;
    // TRUE leaves out paths that run through a mixer summing several inputs, so a mute found on
    // the path does not silence other sound mixed in there.
    return SUCCEEDED(topology->GetSignalPath(render_part.p, capture_part.p, TRUE, out));
}

}  // namespace

bool set_endpoint_volume(const std::string& render_endpoint_id, float level)
{
    // Declared first so that it is destroyed last: the interfaces below must be released before
    // COM is closed, on every return.
    com_scope com;
    com_ptr<IMMDeviceEnumerator> enumerator;
    if (FAILED(CoCreateInstance(clsid_device_enumerator, nullptr, CLSCTX_ALL, iid_device_enumerator,
                                enumerator.out_void())))
        return false;
    com_ptr<IMMDevice> device;
    if (!get_device(enumerator.p, render_endpoint_id, device.out()))
        return false;
    com_ptr<IAudioEndpointVolume> volume;
    if (FAILED(device->Activate(iid_endpoint_volume, CLSCTX_ALL, nullptr, volume.out_void())))
        return false;
    // The scalar call accepts only 0 to 1, so 1.5 becomes full volume and a negative level
    // silence.
    level = std::clamp(level, 0.0f, 1.0f);
    return SUCCEEDED(volume->SetMasterVolumeLevelScalar(level, nullptr));
}

// Answers nothing: when a step fails or the path has no mute control, the sound stays as it was.
void mute_monitor_path(const std::string& render_endpoint_id, const std::string& capture_endpoint_id)
{
    com_scope com;
    com_ptr<IPartsList> parts;
    if (!signal_path_parts(render_endpoint_id, capture_endpoint_id, parts.out()))
        return;
    UINT count = 0;
    if (FAILED(parts->GetCount(&count)))
        return;
    for (UINT i = 0; i < count; ++i) {
        com_ptr<IPart> part;
        if (FAILED(parts->GetPart(i, part.out())))
            continue;
        com_ptr<IControlInterface> control;
        // Looks at a part's first control only; parts without one are passed over.
        if (FAILED(part->GetControlInterface(0, control.out())))
            continue;
        GUID iid{};
        if (FAILED(control->GetIID(&iid)) || !IsEqualGUID(iid, iid_audio_mute))
            continue;
        com_ptr<IAudioMute> mute;
        if (SUCCEEDED(part->Activate(CLSCTX_ALL, iid_audio_mute, mute.out_void())))
            mute->SetMute(TRUE, nullptr);
        // Ends at the first mute control, even if it could not be activated or set, so later ones
        // on the path stay unchanged.
        return;
    }
}

}  // namespace audio_devices
