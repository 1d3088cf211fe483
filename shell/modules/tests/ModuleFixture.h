#pragma once
// A folder per test with copies of the test modules and their side files, a manager on it, and
// the log that the modules and the progress sink write into.
#include "modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Everything logged since the last call, in order.
std::vector<std::wstring> TakeLog();
void AddToLog(const std::wstring& line);

class RecordingSink final : public IHBNotificationSink
{
public:
    HBSTATUS __cdecl SetStage(const wchar_t* text) override;
    HBSTATUS __cdecl SetAction(const wchar_t* text) override;
};

class ModuleFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies a test module into <folder>\<stem>.hbm with the side file's lines.
    void AddModule(const std::wstring& folder, const std::wstring& stem, const std::string& steer = "",
                   const wchar_t* module = L"recorder.hbm");
    void WriteFile(const std::wstring& relative, const std::string& content);
    std::string ReadFile(const std::wstring& relative) const;
    bool Exists(const std::wstring& relative) const;
    std::wstring Path(const std::wstring& relative) const { return m_folder + L"\\" + relative; }

    std::wstring ConfigurationFile() const { return Path(L"settings\\general.conf"); }
    Harbor_Base::ModuleEnvironment Environment(const std::wstring& pluginsDirs) const;
    // A manager over the test's folder; loads right away unless pluginsDirs is empty.
    std::unique_ptr<Harbor_Base::ModuleManager> Load(const std::wstring& pluginsDirs, IHBNotificationSink* sink = nullptr);

    RecordingSink sink;

private:
    std::wstring m_folder;
};
