#pragma once
// Which windows and cards are up over the level, so the HUD under them can step aside.
#include <algorithm>
#include <vector>

#include "game/Game.h"

class OpenWindows : public Service {
public:
    explicit OpenWindows(World&) {}
    /// `who` identifies the window only; it is never read through.
    void opened(const void* who) {
        if (std::find(m_open.begin(), m_open.end(), who) == m_open.end())
            m_open.push_back(who);
    }
    void closed(const void* who) { m_open.erase(std::remove(m_open.begin(), m_open.end(), who), m_open.end()); }
    bool any() const { return !m_open.empty(); }

private:
    std::vector<const void*> m_open;
};
