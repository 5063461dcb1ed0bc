/*
 * Registers the drawable component with the registry: the names of its two enums, then its fields
 * by member pointer. The names are plain strings, separate from the C++ identifiers, so renaming a
 * member or an enumerator leaves the registered name as it was.
 */
#include "look/MeshRenderer.h"

namespace bl {

void MeshRenderer::registerClass(Registry& r) {
    // The shape names of model files come from a separate table in readPart() of ModelFile.cpp. A
    // new shape has to be entered there as well before a model can use it.
    r.addEnum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                       {"Cylinder", MeshShape::Cylinder},
                                       {"Cone", MeshShape::Cone},
                                       {"Wedge", MeshShape::Wedge},
                                       {"Plane", MeshShape::Plane},
                                       {"Capsule", MeshShape::Capsule},
                                       {"Prism", MeshShape::Prism}});
    r.addEnum<Surface>("Surface", {{"Plain", Surface::Plain},
                                   {"Building", Surface::Building},
                                   {"Road", Surface::Road},
                                   {"Emissive", Surface::Emissive},
                                   {"Paint", Surface::Paint},
                                   {"Glass", Surface::Glass},
                                   {"Roof", Surface::Roof},
                                   {"House", Surface::House},
                                   {"Shed", Surface::Shed},
                                   {"Hall", Surface::Hall},
                                   {"Rock", Surface::Rock},
                                   {"Water", Surface::Water},
                                   {"Asphalt", Surface::Asphalt},
                                   {"Crossing", Surface::Crossing},
                                   {"Marking", Surface::Marking}});
    // A new member stays unknown to the registry until it is given a line here.
    r.addClass<MeshRenderer>("MeshRenderer")
        .field("shape", &MeshRenderer::shape)
        .field("model", &MeshRenderer::model)
        .field("size", &MeshRenderer::size)
        .field("offset", &MeshRenderer::offset)
        .field("colour", &MeshRenderer::colour)
        .field("surface", &MeshRenderer::surface);
}

}  // namespace bl
