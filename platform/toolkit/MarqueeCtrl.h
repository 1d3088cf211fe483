#pragma once
// A progress bar that also runs as a marquee: a block of chunks that moves across the bar while
// the work's length is unknown. It draws itself in both modes (the same look whatever the
// system's controls can do); the position and range are the progress bar's own (PBM_SETPOS,
// PBM_SETRANGE, ...). Bind it to a progress bar of a dialog (Dialog::BindControl) or make one.
#include "appframe/Wnd.h"

class CXTPMarqueeCtrl : public AppFrame::Wnd
{
public:
    static constexpr UINT_PTR kTimerId = 0x4D51;

    CXTPMarqueeCtrl() = default;
    ~CXTPMarqueeCtrl() override;

    // A progress bar of its own (WS_CHILD and the style given).
    BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);

    // On: a block of blockChunks chunks (chunkGap pixels apart) moves on by one chunk every
    // `interval` milliseconds, starting at the left edge; once it has left at the right it comes
    // in again from the left. Off: the position shows.
    BOOL SetMarquee(BOOL marquee, UINT interval, int chunkGap = 2, int blockChunks = 12);
    BOOL IsMarquee() const noexcept { return m_marquee; }
    // The block's left edge in pixels from the bar's inner left edge (negative while it enters).
    int GetMarqueeOffset() const noexcept { return m_offset; }
    int GetBlockWidth() const;
    // The distance from one chunk to the next: how far the block moves per tick.
    int GetChunkPitch() const;

    int SetPos(int position);
    int GetPos() const;
    void SetRange(int lower, int upper);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    RECT InnerRect() const;
    int ChunkWidth() const;
    void Advance();
    void Paint(HDC dc) const;

    BOOL m_marquee = FALSE;
    int m_gap = 2;
    int m_blockChunks = 12;
    int m_offset = 0;
};
