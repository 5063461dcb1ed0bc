/*
 * Registers the building forms by name and the fields of a building kind with their limits. Each
 * range() bounds the field just before it, so a new field must not be put between a field and its
 * range.
 */
#include "generators/BuildingKind.h"

namespace bl {

void BuildingKind::registerClass(Registry& r) {
    // The enum comes first, since the form field below is of this type.
    r.addEnum<BuildingForm>("BuildingForm", {{"Block", BuildingForm::Block},
                                             {"Tower", BuildingForm::Tower},
                                             {"House", BuildingForm::House},
                                             {"Shed", BuildingForm::Shed},
                                             {"Hall", BuildingForm::Hall},
                                             {"Rock", BuildingForm::Rock}});
    // The limits hold for single values and do not compare a pair: a width of (0.85, 0.55) passes,
    // and CityBlock puts the two in order when it picks a share.
    r.addClass<BuildingKind>("BuildingKind")
        .field("form", &BuildingKind::form)
        .field("weight", &BuildingKind::weight)
        .range(1, 100)
        .field("minStoreys", &BuildingKind::minStoreys)
        .range(1, 100)
        .field("maxStoreys", &BuildingKind::maxStoreys)
        .range(1, 100)
        .field("storeyHeight", &BuildingKind::storeyHeight)
        .range(0.5, 20)
        .field("width", &BuildingKind::width)
        .range(0.2, 1)
        .field("depth", &BuildingKind::depth)
        .range(0.2, 1)
        .field("palette", &BuildingKind::palette)
        .field("roofColour", &BuildingKind::roofColour)
        .range(0, 1)
        .field("roofPitch", &BuildingKind::roofPitch)
        .range(0, 2)
        .field("chimneys", &BuildingKind::chimneys)
        .range(0, 4)
        .field("garden", &BuildingKind::garden)
        .range(0, 20);
}

}  // namespace bl
