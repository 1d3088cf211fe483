// Descriptors own what they nest: destroying a layout frees every bar, control, drop-down bar,
// tab, group, pane and resource read into it. Allocations are counted process-wide.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "DescriptorXml.h"
#include "descriptors/AppLayout.h"

namespace
{
// Constant-initialized, so it already counts when other objects of the program allocate during
// start-up; atomic because operator new may be called from several threads.
std::atomic<long> g_liveAllocations{0};

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a non-null pointer for size 0 too.
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    ++g_liveAllocations;
    return block;
}

void Free(void* block) noexcept
{
    // Deleting null is legal and was never counted as an allocation, so it must not lower the
    // count.
    if (block)
    {
        --g_liveAllocations;
        std::free(block);
    }
}
} // namespace

// The forms are replaced together, since a block from malloc must go back to free whichever delete
// the compiler picks; the sized ones have no use for the size.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }

namespace
{
// Drop-down bars are nested two deep here: the bar of the ComboBox holds a SplitButtonPopup, whose
// own bar holds an Edit, so destruction has to follow control, bar, control, bar, control.
const std::string kEveryKind =
    R"(<Layout id="1" version="1" name="All"><CommandBars>)"
    R"(<CommandBar type="Normal" id="1"><Title>Bar</Title><Controls>)"
    R"(<Control type="Button" id="1"><Caption>B</Caption><Category>C</Category></Control>)"
    R"(<Control type="ComboBox" id="2"><Category>C</Category><CommandBar type="Popup" id="2"><Controls>)"
    R"(<Control type="SplitButtonPopup" id="3"><Category>C</Category><CommandBar type="Normal" id="3"><Controls>)"
    R"(<Control type="Edit" id="4"><Category>C</Category><EditHint>h</EditHint></Control>)"
    R"(</Controls></CommandBar></Control></Controls></CommandBar><EditHint>e</EditHint></Control>)"
    R"(<Control type="PaneSwitch" id="5" paneID="1"><Category>C</Category></Control>)"
    R"(</Controls></CommandBar>)"
    R"(<CommandBar type="Ribbon" id="4"><Controls/><Tabs><Tab id="1" name="T"><Groups>)"
    R"(<Group id="1" name="G"><Options visible="true"><TooltipText>t</TooltipText></Options><Controls>)"
    R"(<Control type="ButtonPopup" id="6"><Category>C</Category><CommandBar type="MenuBar" id="5"><Controls/></CommandBar></Control>)"
    R"(</Controls></Group></Groups></Tab></Tabs></CommandBar>)"
    R"(<CommandBar type="Popup" id="6"><Controls><Control type="Label" id="7"><Category>C</Category></Control></Controls></CommandBar>)"
    R"(</CommandBars><DockingPanes><Pane id="1"><Title>P</Title><Description>D</Description>)"
    R"(<Dimensions><Width>1</Width><Height>1</Height></Dimensions></Pane></DockingPanes><Resources>)"
    R"(<Resource type="Icon" id="1" cmdID="1"><Size>Small</Size></Resource>)"
    R"(<Resource type="Image" id="2"><Commands><ID>1</ID></Commands></Resource>)"
    R"(<Resource type="Accel" id="1" shortcut="F1"/><Resource type="String" id="1" text="s"/>)"
    R"(</Resources></Layout>)";

TEST(Descriptors, DestroyingALayoutFreesEverythingItRead)
{
    // The first read builds the layouts, name tables and factories, which live until exit.
    DescriptorXml::Read<HB_AppLayout*>(kEveryKind, L"Layout");

    const long before = g_liveAllocations;
    {
        // The inner scope ends the layout's life before the count is compared. The stream parsed
        // for the read is counted too, so one block left over by either makes the count one too
        // high.
        auto layout = DescriptorXml::Read<HB_AppLayout*>(kEveryKind, L"Layout");
        ASSERT_EQ(3u, layout->CommandBars.size());
        ASSERT_EQ(1u, layout->DockingPanes.size());
        ASSERT_EQ(4u, layout->Resources.size());
    }
    EXPECT_EQ(before, g_liveAllocations.load());
}
} // namespace
