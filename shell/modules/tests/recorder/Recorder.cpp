// A test module that logs every call of the module contract and answers as its side file says.
//
// Side file: the module's path with ".steer" in place of its extension, UTF-8 lines "key=value";
// without one, the environment variable HB_RECORDER_STEER holds the same lines, ";" between them.
//   name, display      the info texts ("<null>" for a null pointer); default: the file's stem
//   query              ok | fail | null        (HB_QueryModule)
//   info               ok | fail | null        (module GetInfo)
//   version            ok | fail | byte<N>     (byte<N>: byte N of the identifier changed)
//   attach, count      a status / "fail"; count defaults to the number of items
//   items              item names separated by "|"
//   save, value        module Serialize (save) status and the text it writes as "Value"
//   item<i>.get        ok | fail | null
//   item<i>.info       ok | fail | null | nullname
//   item<i>.initialize, .setup, .load, .post, .save   statuses of those calls
//   item<i>.value      the text the item writes as "Value" on save
//   bus                leave | tidy: at Attach, register a handler, publish the service
//                      named by "service" (default "Recorder.Service.<name>") on it, subscribe it to "Recorder.Event" and add a
//                      message hook; "tidy" takes them off again when the module is destroyed,
//                      "leave" never does
//   handle.wait        milliseconds the handler's call takes; it logs ".Handle end" when it is over
// Log: every call goes to HB_RecorderLog, when the host program exports it.
#include <harbor/HBModule.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
using LogProc = void(__cdecl*)(const wchar_t*);

// This library's own handle, set on attach; Steering::Read needs it to find the module's path and
// not the host's.
HMODULE g_self = nullptr;
// Stays null in a host without the export, which turns Log into a no-op.
LogProc g_log = nullptr;
std::wstring g_tag;   // the name log lines start with

// The caller supplies the separator: with tag A, ".Query" becomes "A.Query" and "[0].Release"
// becomes "A[0].Release".
void Log(const std::wstring& line)
{
    if (g_log)
        g_log((g_tag + line).c_str());
}

// The first call measures and the second fills. Empty input returns early because
// MultiByteToWideChar treats a length of 0 as an error.
std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// The answers for this copy of the module, as a key to value table. HB_QueryModule fills it, and
// the other calls only look things up in it.
class Steering
{
public:
    void Read()
    {
        wchar_t path[MAX_PATH];
        const DWORD length = GetModuleFileNameW(g_self, path, MAX_PATH);
        std::wstring file(path, length);
        const std::size_t slash = file.find_last_of(L"\\/");
        const std::size_t dot = file.find_last_of(L'.');
        // For C:\t\one\alpha.hbm the last slash is at 8 and the dot at 14, so 14 - 8 - 1 = 5
        // characters give "alpha". A dot before the last slash belongs to a folder name, and the
        // whole file name is then the stem.
        m_stem = file.substr(slash + 1, dot == std::wstring::npos || dot < slash ? std::wstring::npos : dot - slash - 1);
        if (dot != std::wstring::npos && dot > slash)
            file.resize(dot);
        file += L".steer";
        // A repeated query starts from nothing instead of mixing old and new keys.
        m_values.clear();
        std::string content;
        char separator = '\n';
        if (FILE* steer = _wfopen(file.c_str(), L"rb"))
        {
            char buffer[512];
            // Appends by the number of bytes read, so the last, partly filled block adds no
            // leftovers.
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, steer)) > 0;)
                content.append(buffer, got);
            std::fclose(steer);
        }
        else
        {
            char variable[1024];
            const DWORD length = GetEnvironmentVariableA("HB_RECORDER_STEER", variable, sizeof variable);
            // The function returns 0 for an unset variable and the needed size when the buffer is
            // too small. In both cases the content stays empty and every key takes its default.
            if (length > 0 && length < sizeof variable)
                content.assign(variable, length);
            separator = ';';
        }
        std::size_t start = 0;
        while (start < content.size())
        {
            std::size_t end = content.find(separator, start);
            // The last line needs no separator after it; start then moves past the end and the
            // loop stops.
            if (end == std::string::npos)
                end = content.size();
            std::string line = content.substr(start, end - start);
            // Accepts files with Windows line ends, which would otherwise leave a carriage return
            // in the value.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Splits at the first equals sign, so a value may contain more of them. Lines without
            // one are ignored, and a repeated key overwrites the earlier value.
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos)
                m_values[Widen(line.substr(0, equals))] = Widen(line.substr(equals + 1));
            start = end + 1;
        }
    }

    // The fallback applies only when the key is missing; a key with nothing after the equals sign
    // returns an empty text.
    std::wstring Get(const std::wstring& key, const std::wstring& fallback = L"") const
    {
        const auto found = m_values.find(key);
        return found == m_values.end() ? fallback : found->second;
    }
    HBSTATUS Status(const std::wstring& key, HBSTATUS fallback = HB_OK) const
    {
        const std::wstring value = Get(key);
        if (value.empty() || value == L"ok")
            return fallback;
        if (value == L"fail")
            return HB_FAIL;
        // Base 0 accepts decimal and 0x notation, so "5" is 5 and "0x10" is 16.
        return static_cast<HBSTATUS>(std::wcstoul(value.c_str(), nullptr, 0));
    }
    const std::wstring& Stem() const { return m_stem; }

private:
    std::wstring m_stem;
    std::map<std::wstring, std::wstring> m_values;
};

Steering g_steer;

// Code of the module that the bus calls into.
struct BusHandler final : IHBHandler
{
    // Logs the id it was called with. With handle.wait set it blocks the calling thread for that
    // time and logs a second line, so a test can see what else was logged while the call was
    // running.
    HBSTATUS __cdecl Call(uint32_t procId, void*) override
    {
        Log(L".Handle " + std::to_wstring(procId));
        // A missing or unreadable value converts to 0 and skips the wait.
        if (const DWORD wait = std::wcstoul(g_steer.Get(L"handle.wait").c_str(), nullptr, 10))
        {
            Sleep(wait);
            Log(L".Handle end");
        }
        return HB_OK;
    }
};

struct BusHook final : IHBMessageHook
{
    HBSTATUS __cdecl OnMessage(const MSG*) override
    {
        Log(L".Hook");
        return HB_OK;
    }
};

// The bus receives the addresses of these two objects. They are part of the library's own data and
// disappear with it.
BusHandler g_handler;
BusHook g_hook;

// What a "bus" module put on the bus.
struct BusUse
{
    // Null while nothing is registered. Only the pointer is kept, without taking a reference.
    IHBFramework* framework = nullptr;
    uint32_t handlerId = 0;
    IHBService* service = nullptr;

    // Works in dependency order: the handler's id is needed for the address, and the address
    // serves both the service and the event subscription, so both lead to g_handler.
    void Register(IHBFramework* target)
    {
        framework = target;
        if (!framework || framework->RegisterHandler(&g_handler, &handlerId) != HB_OK)
            return;
        const HB_HANDLER_INFO address{1, handlerId};
        framework->CreateService(g_steer.Get(L"service", L"Recorder.Service." + g_tag).c_str(), &address, &service);
        IHBEvent* event = nullptr;
        if (framework->GetEvent(L"Recorder.Event", &event) == HB_OK && event)
        {
            event->Subscribe(&address);
            // The event object is needed only for the subscription, so its reference is given back
            // at once.
            event->Release();
        }
        framework->AddMessageHook(&g_hook);
    }

    // Takes off the hook and the handler and gives back the service. Clearing the framework makes
    // a second call do nothing.
    void Unregister()
    {
        if (!framework)
            return;
        framework->RemoveMessageHook(&g_hook);
        framework->UnregisterHandler(handlerId);
        if (service)
            service->Release();
        service = nullptr;
        framework = nullptr;
    }
};

BusUse g_bus;

std::wstring SinkText(IHBNotificationSink* sink)
{
    return sink ? L" sink" : L" nosink";
}

// What a load finds in the element: its "Value" text, or <none>.
std::wstring ReadValue(const HBConfigParam* param)
{
    if (!param || !param->element)
        return L" element=<null>";
    IHBStreamBuffer* buffer = nullptr;
    // A failing status and a null buffer both count as no value, and neither leaves a buffer to
    // release.
    if (param->element->GetValue(L"Value", &buffer) != HB_OK || !buffer)
        return L" Value=<none>";
    const wchar_t* text = nullptr;
    buffer->GetBuffer(&text, nullptr);
    // The text is copied before Release, as the pointer comes from the buffer.
    std::wstring result = L" Value=" + std::wstring(text ? text : L"");
    buffer->Release();
    return result;
}

// A missing parameter block counts as a load.
std::wstring Mode(const HBConfigParam* param)
{
    return param && param->mode == HB_CONFIG_WRITE ? L"save" : L"load";
}

// The result points into the argument, so the string must outlive it; callers pass members that
// live as long as the info struct.
const wchar_t* NullableText(const std::wstring& text)
{
    return text == L"<null>" ? nullptr : text.c_str();
}

// An item that logs each call and answers by its own keys. Module::GetItem creates it, and the
// private destructor leaves Release as the only way to end it.
class Item final : public IHBModuleItem
{
public:
    Item(std::uint32_t index, std::wstring name) : m_name(std::move(name))
    {
        // For index 2 the log prefix is "[2]." and the key prefix is "item2.", so item2.info
        // steers GetInfo on the item that logs as M[2].
        m_prefix = L"[" + std::to_wstring(index) + L"].";
        m_key = L"item" + std::to_wstring(index) + L".";
        m_info.name = NullableText(m_name);
    }

    uint32_t __cdecl AddRef() override { return ++m_refs; }
    uint32_t __cdecl Release() override
    {
        Log(m_prefix + L"Release");
        // The count is copied first because m_refs no longer exists after delete this. The
        // Destroyed line uses m_prefix and so has to come before the delete.
        const uint32_t left = --m_refs;
        if (left == 0)
        {
            Log(m_prefix + L"Destroyed");
            delete this;
        }
        return left;
    }
    HBSTATUS __cdecl Serialize(const HBConfigParam* param) override
    {
        if (param && param->mode == HB_CONFIG_WRITE)
        {
            Log(m_prefix + L"Serialize save");
            const std::wstring value = g_steer.Get(m_key + L"value");
            // Without a configured value the item writes nothing, yet still returns its save
            // status.
            if (!value.empty() && param->element)
                param->element->AddValue(L"Value", value.c_str());
            return g_steer.Status(m_key + L"save");
        }
        // The text found in the element becomes part of the line, so a test sees both the call and
        // the data it delivered.
        Log(m_prefix + L"Serialize " + Mode(param) + ReadValue(param));
        return g_steer.Status(m_key + L"load");
    }
    HBSTATUS __cdecl GetInfo(const HBModuleItemInfo** info) override
    {
        Log(m_prefix + L"GetInfo");
        const std::wstring how = g_steer.Get(m_key + L"info");
        // Returns without setting *info, so the caller has to go by the status.
        if (how == L"fail")
            return HB_FAIL;
        *info = how == L"null" ? nullptr : &m_info;
        // The pointer handed out refers to this same struct, so clearing the name afterwards still
        // takes effect for the caller.
        if (how == L"nullname")
            m_info.name = nullptr;
        return HB_OK;
    }
    HBSTATUS __cdecl Initialize(IHBNotificationSink* sink) override { return Phase(L"Initialize", L"initialize", sink); }
    HBSTATUS __cdecl SetupDependencies(IHBNotificationSink* sink) override { return Phase(L"SetupDependencies", L"setup", sink); }
    HBSTATUS __cdecl PostInitialize(IHBNotificationSink* sink) override { return Phase(L"PostInitialize", L"post", sink); }
    HBSTATUS __cdecl Shutdown(IHBNotificationSink* sink) override { return Phase(L"Shutdown", L"shutdown", sink); }

private:
    ~Item() = default;

    // Shared body of the four life-cycle calls: one log line that tells whether a sink came along,
    // then the status under the item's key, HB_OK when none is set.
    HBSTATUS Phase(const wchar_t* call, const wchar_t* key, IHBNotificationSink* sink)
    {
        Log(m_prefix + call + SinkText(sink));
        return g_steer.Status(m_key + key);
    }

    // Starts at 1 for the reference that GetItem hands to its caller.
    uint32_t m_refs = 1;
    std::wstring m_name;
    std::wstring m_prefix;
    std::wstring m_key;
    HBModuleItemInfo m_info{};
};

// The module object. It is built from g_steer, so Steering::Read has to run before the
// constructor.
class Module final : public IHBModule
{
public:
    Module()
        : m_name(g_steer.Get(L"name", g_steer.Stem())),
          m_display(g_steer.Get(L"display", m_name + L" display"))
    {
        m_info.name = NullableText(m_name);
        m_info.displayName = NullableText(m_display);
        const std::wstring items = g_steer.Get(L"items");
        // Splits "a0|a1" at 2 into "a0", then from 3 to the end at 5 into "a1"; start becomes 6
        // and ends the loop. Since start may equal the size, a trailing bar adds an item with an
        // empty name.
        for (std::size_t start = 0; !items.empty() && start <= items.size();)
        {
            std::size_t bar = items.find(L'|', start);
            if (bar == std::wstring::npos)
                bar = items.size();
            m_itemNames.push_back(items.substr(start, bar - start));
            start = bar + 1;
        }
    }

    uint32_t __cdecl AddRef() override { return ++m_refs; }
    uint32_t __cdecl Release() override
    {
        Log(L".Release");
        const uint32_t left = --m_refs;
        if (left == 0)
        {
            Log(L".Destroyed");
            delete this;
        }
        return left;
    }
    HBSTATUS __cdecl Serialize(const HBConfigParam* param) override
    {
        if (param && param->mode == HB_CONFIG_WRITE)
        {
            Log(L".Serialize save");
            const std::wstring value = g_steer.Get(L"value");
            if (!value.empty() && param->element)
                param->element->AddValue(L"Value", value.c_str());
            return g_steer.Status(L"save");
        }
        Log(L".Serialize " + Mode(param) + ReadValue(param));
        // Loading has no key of its own here; only the module's save can be made to fail.
        return HB_OK;
    }
    HBSTATUS __cdecl GetVersion(GUID* version) override
    {
        Log(L".GetVersion");
        const std::wstring how = g_steer.Get(L"version");
        if (how == L"fail")
            return HB_FAIL;
        *version = HB_MODULE_INTERFACE_VERSION;
        // "byte7" gives 7 and flips the lowest bit of that byte of the GUID. The remainder keeps
        // the index inside its 16 bytes, so byte16 means byte 0.
        if (how.rfind(L"byte", 0) == 0)
            reinterpret_cast<unsigned char*>(version)[std::wcstoul(how.c_str() + 4, nullptr, 10) % 16] ^= 0x01;
        return HB_OK;
    }
    HBSTATUS __cdecl GetInfo(const HBModuleInfo** info) override
    {
        Log(L".GetInfo");
        const std::wstring how = g_steer.Get(L"info");
        if (how == L"fail")
            return HB_FAIL;
        *info = how == L"null" ? nullptr : &m_info;
        return HB_OK;
    }
    HBSTATUS __cdecl Attach(IHBFramework* framework) override
    {
        Log(std::wstring(L".Attach") + (framework ? L" framework" : L" noframework"));
        // Any non-empty value registers; "tidy" makes a difference only in the destructor.
        // Registration comes before the status, so it also happens when Attach is told to fail.
        if (!g_steer.Get(L"bus").empty())
            g_bus.Register(framework);
        return g_steer.Status(L"attach");
    }
    HBSTATUS __cdecl GetItemCount(uint32_t* count) override
    {
        Log(L".GetItemCount");
        // An explicit count is passed on without regard to the item list and may be larger than
        // it.
        const std::wstring how = g_steer.Get(L"count");
        if (how == L"fail")
            return HB_FAIL;
        *count = how.empty() ? static_cast<uint32_t>(m_itemNames.size()) : std::wcstoul(how.c_str(), nullptr, 0);
        return HB_OK;
    }
    HBSTATUS __cdecl GetItem(uint32_t index, IHBModuleItem** item) override
    {
        Log(L".GetItem " + std::to_wstring(index));
        const std::wstring how = g_steer.Get(L"item" + std::to_wstring(index) + L".get");
        if (how == L"fail")
            return HB_FAIL;
        // An index past the list succeeds with a null item instead of failing, so a caller that
        // trusts an oversized count keeps asking.
        if (how == L"null" || index >= m_itemNames.size())
        {
            *item = nullptr;
            return HB_OK;
        }
        *item = new Item(index, m_itemNames[index]);
        return HB_OK;
    }
    HBSTATUS __cdecl GetSettingsPageCount(uint32_t* count) override
    {
        Log(L".GetSettingsPageCount");
        *count = 0;
        return HB_OK;
    }
    HBSTATUS __cdecl GetSettingsPage(uint32_t index, IHBSettingsPage**) override
    {
        Log(L".GetSettingsPage " + std::to_wstring(index));
        return HB_NOTFOUND;
    }

private:
    // Runs inside the last Release, while the library is still loaded and the bus can still reach
    // the handler's code.
    ~Module()
    {
        if (g_steer.Get(L"bus") == L"tidy")
            g_bus.Unregister();
    }

    uint32_t m_refs = 1;
    std::wstring m_name;
    std::wstring m_display;
    std::vector<std::wstring> m_itemNames;
    HBModuleInfo m_info{};
};
} // namespace

// The order matters: the steering supplies the tag, the tag is needed for the first log line, and
// the Module constructor reads the steering again. With "fail" the output pointer is left
// untouched; with "null" the call succeeds without an object.
extern "C" __declspec(dllexport) HBSTATUS __cdecl HB_QueryModule(IHBModule** module)
{
    g_steer.Read();
    g_tag = g_steer.Get(L"name", g_steer.Stem());
    Log(L".Query");
    const std::wstring how = g_steer.Get(L"query");
    if (how == L"fail")
        return HB_FAIL;
    *module = how == L"null" ? nullptr : new Module();
    return HB_OK;
}

// Attach stores the handle and finds the host's log function before any other code here runs. On
// detach the tag is empty if HB_QueryModule was never called, and then nothing is logged.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        g_self = instance;
        g_log = reinterpret_cast<LogProc>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), "HB_RecorderLog")));
    }
    else if (reason == DLL_PROCESS_DETACH && !reserved && !g_tag.empty())
    {
        // Freed by the shell (not at process exit, when the host's log may be gone already).
        Log(L".Unloaded");
    }
    return TRUE;
}
