/*
 * Sets the visibility of each right-hand model from the device's state every frame. Green and
 * purple show while their flag is set or the hand is away from its rest parent; the flare model
 * follows its flag alone.
 */
#include "game/tethrix/HandKindModels.h"

#include "game/tethrix/Tethrixkit.h"

TX_REGISTER(HandKindModels);

void HandKindModels::describe(Schema<HandKindModels>& s) {
    s.field("device", &HandKindModels::device)
        .required()
        .field("greenModel", &HandKindModels::greenModel, "the green hand's meshes (not the hand itself)")
        .field("purpleModel", &HandKindModels::purpleModel)
        .field("flareModel", &HandKindModels::flareModel);
    s.help("Shows only the model of the right hand in use on the device.");
}

namespace {
// Out of its retract parent means it hangs somewhere in the level.
bool hangsOut(const Ref<SceneObject>& hand, const Ref<SceneObject>& restParent) {
    // With the hand or its rest parent not set this is false, and the model then follows the flag
    // only.
    return hand && restParent && hand->transform().parent() != &restParent->transform();
}
}  // namespace

void HandKindModels::afterUpdate() {
    const Tethrixkit& k = *device;
    if (greenModel)
        greenModel->setActive(k.greenhandout || hangsOut(k.GreenHand, k.GreenHandParent));
    if (purpleModel)
        purpleModel->setActive(k.purplehandout || hangsOut(k.PurpleHand, k.PurpleHandParent));
    if (flareModel)
        flareModel->setActive(k.FlareHandOut);
}
