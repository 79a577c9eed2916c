#pragma once

#include <functional>

// The tool-bar commands whose windows other components build (calendar,
// backup, restore, print, settings, profit and loss, help). CFrameCommandSet
// fills them while the main window lives; an empty one does nothing, as a
// missing component did.
struct FrameCommands
{
    std::function<void()> calendar;
    std::function<void()> backup;
    std::function<void()> restore;
    std::function<void()> print;
    std::function<void()> setup;
    std::function<void()> profitLost;
    std::function<void()> genreHelp;
    std::function<void()> appHelp;
    // The calendar window, when one is open: enable or disable it, redraw
    // its items, close it.
    std::function<void(bool enable)> enableCalendar;
    std::function<void()> updateCalendar;
    std::function<void()> closeCalendar;
};
