"""Where each source file of the old flat layout lives now: old include path -> new one.

Shared by the one-off move and by fix-includes.py, which rewrites include lines of files
written against the old layout."""

ENGINE = ["Clock", "Component", "Coroutine", "Log", "Math", "Ref", "Registry", "Routine",
          "RunSeed", "Scheduler", "SceneObject", "World", "Trace", "CharConv", "PlainName",
          "FileText", "StandIn", "Input", "DeviceTilt"]
SCENE = ["SceneAssets", "SceneBlueprint", "SceneFile", "SceneJson", "SceneReader",
         "SceneSource", "AssetFiles"]
LOOK = ["Camera", "MeshRenderer", "SceneLook", "ModelFile"]
UI = ["RectTransform", "UiCanvas", "Widgets", "TimedNotice", "AdOverlay"]
PREFS = ["PreferenceStore", "UserPaths", "BrowserStorage"]
GENERATORS = ["CityBlock", "CityRandom", "PropRow", "RoadMap", "Footprint"]
SERVICES = ["AdNetwork", "AppServices", "Consent", "CrashReporting"]


def _folder(folder, names):
    return {f"platform/{n}": f"{folder}/{n}" for n in names}


# Stems (no extension): a header and its source move together.
MOVES = {}
for folder, names in [("engine", ENGINE), ("scene", SCENE), ("look", LOOK), ("ui", UI),
                      ("prefs", PREFS), ("generators", GENERATORS),
                      ("services", SERVICES)]:
    MOVES.update(_folder(folder, names))
MOVES.update({
    "platform/Timeline": "cutscene/Timeline",
    "platform/HudNavigation": "packages/hud/HudNavigation",
    "platform/Tween": "packages/tween/TweenPlayer",
    "platform/Physics": "packages/physics/Physics",
    "platform/ShooterKit": "packages/shooter/ShooterKit",
    "platform/VehiclePackage": "packages/vehicle/VehiclePackage",
    "driver/ValueText": "engine/ValueText",
    "driver/InputRecorder": "recording/InputRecorder",
    "driver/InputRecording": "recording/InputRecording",
    "driver/GameApp": "assembly/GameApp",
    "driver/GameSetup": "assembly/GameSetup",
    "driver/HeadlessServices": "assembly/HeadlessServices",
    "driver/BuildingCheck": "assembly/BuildingCheck",
    "driver/CommandLine": "assembly/CommandLine",
    "driver/Transcript": "assembly/Transcript",
    "sim/GameplayStandIns": "standins/GameplayStandIns",
    "sim/MenuStandIns": "standins/MenuStandIns",
})
for stem in ["AdNetworkStandIn", "AdStandIn", "AdStandIns", "CommandText", "ConsentStandIn",
             "CrashReportingStandIn", "DueCallbacks"]:
    MOVES[f"sdk/{stem}"] = f"standins/{stem}"

# The packages' umbrella headers, split into one header per class. An include of the old
# header becomes the headers of the classes the including file names.
SPLITS = {
    "packages/vehicle/VehiclePackage.h": {
        "packages/vehicle/DriveInput.h": ["DriveInput"],
        "packages/vehicle/VehicleController.h": ["VehicleController"],
        "packages/vehicle/MobileControlMode.h": ["MobileControlMode", "mobileControlMode",
                                                  "setMobileControlMode", "mobileControlModeName",
                                                  "resetMobileControlMode"],
        "packages/vehicle/AIDriver.h": ["AIDriver"],
        "packages/vehicle/SirenLightBar.h": ["SirenLightBar"],
        "packages/vehicle/DrivingCamera.h": ["DrivingCamera"],
        "packages/vehicle/DrivingControls.h": ["CanvasRect", "DrivingControlsLayout",
                                                "DrivingControlsState", "drivingControlsLayout",
                                                "drivingControlsState", "playerDriveInput",
                                                "holdDrive", "resetDrivingControls"],
        "packages/vehicle/TiltSteering.h": ["TiltSteering"],
    },
    "packages/shooter/ShooterKit.h": {
        "packages/shooter/ShooterPlayer.h": ["ShooterPlayer"],
        "packages/shooter/ShooterEnemy.h": ["ShooterEnemy"],
    },
    "packages/physics/Physics.h": {
        "packages/physics/RigidBody.h": ["RigidBody"],
        "packages/physics/Collider.h": ["Collider", "ColliderShape"],
        "packages/physics/PhysicsBackend.h": ["PhysicsBackend", "RaycastHit", "Physics::"],
    },
}
