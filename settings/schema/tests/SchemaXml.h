#pragma once
// Settings text in and out of the schema's structures for the tests.
#include <windows.h>

#include <harbor/HBStatus.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "stdlib/Containers.h"
#include "stdlib/MetaClass_Struct.h"
#include "stdlib/SerializationOptions.h"

namespace SchemaTest
{
// A folder of its own under the temporary folder, removed with its files at the end.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::wstring Path(const std::wstring& file) const { return m_folder + L"\\" + file; }
    const std::wstring& Folder() const { return m_folder; }

private:
    std::wstring m_folder;
};

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

// Reads one element named `name` from a document <Test>body</Test> (UTF-8).
HBSTATUS ReadElement(const std::string& body, const wchar_t* name, const Harbor::StdLib::MetaClass& type, void* value);
// Writes the value as element `name` of a <Test> document and returns the body, with the
// indentation and line ends taken out.
std::string WriteElement(const wchar_t* name, const Harbor::StdLib::MetaClass& type, const void* value);

template <class C>
HBSTATUS ReadList(const std::string& body, const wchar_t* name, const wchar_t* item, C& list)
{
    return ReadElement(body, name, Harbor::StdLib::MetaClass_Container<C>::Instance(item), &list);
}
template <class C>
std::string WriteList(const wchar_t* name, const wchar_t* item, const C& list)
{
    return WriteElement(name, Harbor::StdLib::MetaClass_Container<C>::Instance(item), &list);
}

template <class T>
HBSTATUS Read(const std::string& body, const wchar_t* name, T& value)
{
    return ReadElement(body, name, Harbor::StdLib::MetaClass_Struct<T>::Instance(), &value);
}
template <class T>
std::string Write(const wchar_t* name, const T& value)
{
    return WriteElement(name, Harbor::StdLib::MetaClass_Struct<T>::Instance(), &value);
}

// Table rows of the parameterised tests.
struct RoundTripCase
{
    const char* what;
    std::string input;
    std::string written; // what is written back; empty: the input itself

    const std::string& Expected() const { return written.empty() ? input : written; }
};

struct FailureCase
{
    const char* what;
    std::string input;
    HBSTATUS status;
};

inline void PrintTo(const RoundTripCase& row, std::ostream* os)
{
    *os << row.what;
}
inline void PrintTo(const FailureCase& row, std::ostream* os)
{
    *os << row.what;
}

// Names parameterised cases by their row.
struct RowName
{
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const
    {
        return "Row" + std::to_string(info.index);
    }
};
} // namespace SchemaTest
