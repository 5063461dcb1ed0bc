#pragma once

#include <memory>
#include <string>

namespace bl {

class World;

// A scene read and checked in full, ready to be made; making it cannot fail.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual void instantiate(World& world) = 0;
};

// Where scenes come from (the scene files in the game, small fixtures in tests).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // nullptr with `error` set when the scene does not exist or its data is broken.
    virtual std::unique_ptr<PreparedScene> prepare(const std::string& name, std::string& error) = 0;
};

}  // namespace bl
