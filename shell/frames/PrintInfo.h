#pragma once
// The print record lent to a module's print phases: the framework's print information of the
// running job behind the module-facing table. Made on the stack for one call.
#include <harbor/HBView.h>

namespace AppFrame
{
struct PrintInfo;
}

namespace Harbor_Base
{
class HB_PrintInfo final : public IHBPrintInfo
{
public:
    explicit HB_PrintInfo(AppFrame::PrintInfo& info) noexcept : m_info(info) {}

    RECT* GetDrawRect() override;
    uint32_t GetCurrentPage() override;
    uint32_t SetMinPage(uint32_t page) override;
    uint32_t SetMaxPage(uint32_t page) override;
    const wchar_t* SetPageDescription(const wchar_t* text) override;
    uint32_t StopPrinting() override;

private:
    AppFrame::PrintInfo& m_info;
};
} // namespace Harbor_Base
