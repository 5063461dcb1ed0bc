#include <gtest/gtest.h>

#include <cmath>

#include "render/Primitives.h"

namespace bl {
namespace {

struct Sharing {
    MeshShape shape;
    // Each flat face's corners once (the rounded shapes' seams and slanted quads keep a few
    // corners twice: their normals differ in the last bit).
    std::size_t mostCorners;
};

// Indexed, a primitive draws the very triangles it was built of, in their order, with fewer
// corners to shade.
TEST(Primitives, IndexedTrianglesAreTheTrianglesWithSharedCorners) {
    const Sharing cases[] = {{MeshShape::Box, 24},  {MeshShape::Cylinder, 76},
                             {MeshShape::Cone, 50}, {MeshShape::Wedge, 18},
                             {MeshShape::Plane, 4}, {MeshShape::Capsule, 408},
                             {MeshShape::Prism, 18}};
    for (const Sharing& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const std::vector<float> triangles = primitiveTriangles(c.shape);
        const IndexedPrimitive indexed = indexTriangles(triangles);
        ASSERT_EQ(indexed.indices.size() * 6, triangles.size());
        for (std::size_t i = 0; i < indexed.indices.size(); ++i) {
            const std::size_t corner = indexed.indices[i];
            ASSERT_LT(corner * 6, indexed.vertices.size());
            for (std::size_t k = 0; k < 6; ++k)
                EXPECT_EQ(indexed.vertices[corner * 6 + k], triangles[i * 6 + k]);
        }
        EXPECT_LE(indexed.vertices.size() / 6, c.mostCorners);
    }
}

TEST(Primitives, NothingToIndex) {
    const IndexedPrimitive indexed = indexTriangles({});
    EXPECT_TRUE(indexed.vertices.empty());
    EXPECT_TRUE(indexed.indices.empty());
}

}  // namespace
}  // namespace bl
