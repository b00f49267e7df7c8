#pragma once
#include "game/Game.h"
#include "game/enemies/skulk/AIData.h"

namespace Brackwater::Skulk::Enemy {

/// Removes its object after the death-item delay of the enemies' configuration.
class TimedDestroy : public tx::Behaviour {
public:
    static void describe(tx::Schema<TimedDestroy>& s);
    void start() override;

private:
    // Read once, when the component is made: the shared value of that moment.
    float lifetime = AIData::delayB4Destroy;
};

}  // namespace Brackwater::Skulk::Enemy
