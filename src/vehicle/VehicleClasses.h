#pragma once

namespace bl {

class Registry;

// The vehicle package's classes: controllers, drivers, light bars, cameras and traffic.
void registerVehicleClasses(Registry& registry);

}  // namespace bl
