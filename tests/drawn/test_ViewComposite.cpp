/*
 * Compares the single matrix and offset of a colour grade with the same grade worked out step by
 * step, on a few colours and to within 1e-5, so that the short form keeps the three steps and
 * their order.
 */
#include <gtest/gtest.h>

#include "render/DrawList.h"
#include "render/ViewComposite.h"

namespace bl {
namespace {

// The grade step by step as the composite once did it: saturation, contrast, then tint.
glm::vec3 stepByStep(const ColourGrade& g, glm::vec3 c) {
    const float luma = glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f));
    c = glm::vec3(luma) + (c - glm::vec3(luma)) * g.saturation;
    // Contrast turns about 0.5: at 0.7 white goes to 0.85 and black to 0.15, which a matrix alone
    // cannot do, hence the offset.
    c = (c - 0.5f) * g.contrast + 0.5f;
    return c * glm::vec3(g.tint.x, g.tint.y, g.tint.z);
}

TEST(ViewComposite, GradeMatrixDoesTheGradesSteps) {
    ColourGrade none;
    ColourGrade dusk;
    dusk.saturation = 0.8f;
    dusk.contrast = 1.12f;
    dusk.tint = {1.05f, 0.94f, 0.86f};
    ColourGrade washed;
    washed.saturation = 0.0f;
    washed.contrast = 0.7f;
    const glm::vec3 colours[] = {{0, 0, 0}, {1, 1, 1}, {0.9f, 0.2f, 0.1f}, {0.3f, 0.6f, 0.95f}};
    for (const ColourGrade& g : {none, dusk, washed}) {
        const GradeMatrix m = gradeMatrix(g);
        for (const glm::vec3& c : colours) {
            const glm::vec3 expected = stepByStep(g, c), got = m.matrix * c + m.offset;
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5f);
        }
    }
}

}  // namespace
}  // namespace bl
