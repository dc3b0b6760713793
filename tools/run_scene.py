"""The run scene (content/scenes/game.json): the sun, the track, the hero with his power-up
gear, the camera rig with the guard, the sounds, the HUD and the scenery's sway."""
import hud_content
import tutorial_content
import outfit_content
import scenery_content  # the sway and the footsteps
from contentlib.objects import box_collider, obj, shape
from power_ups import in_order
from run_clips import GUARD_CLIPS, HERO_CLIPS
from run_layout import LANE
from run_materials import M, MATERIALS
from run_models import guard_model, hero_model
from run_pickups import POWERUP_ART, winged_boot


def effect(name):
    return {"template": "templates/effects/%s.json" % name}


def ground_shadow(size):
    """The patch of shade that follows a figure along the road and fades as he jumps."""
    return obj("Shadow", comps=[{"type": "MeshRenderer", "mesh": "plane", "material": M["shade"]},
                                {"type": "GroundShadow", "size": size, "fadeHeight": 3.0}])


def anim_set(clip_path, speed=1.0):
    return {"animation": clip_path, "speedAnimation": speed}


def hero():
    clips = list(HERO_CLIPS.values())
    children = [
        hero_model(),
        ground_shadow(1.3),
        obj("DieRayUp", pos=(0, 1.3, 0.3)),
        obj("DieRayDown", pos=(0, 0.35, 0.3)),
        obj("RayCast", pos=(0, 0.7, 0.1)),
        obj("MagnetPoint", pos=(0, 1.0, 0.2)),
        obj("Carpet", active=False, pos=(0, 0.05, 0), children=[
            shape("KoverGo", "box", M["hero_carpet"], (0, 0, 0.1), (1.4, 0.06, 2.0)),
            # gold fringes along both ends of the flying carpet
            shape("FringeFront", "box", M["sash"], (0, 0, 1.13), (1.4, 0.04, 0.08)),
            shape("FringeBack", "box", M["sash"], (0, 0, -0.93), (1.4, 0.04, 0.08))]),
        obj("BootLeft", active=False, pos=(-0.12, 0.12, 0.05), children=winged_boot("Mesh", 0.0, -1)),
        obj("BootRight", active=False, pos=(0.12, 0.12, 0.05), children=winged_boot("Mesh", 0.0, 1)),
        obj("MagnetHeld", active=False, pos=(0.35, 1.2, 0.2), children=POWERUP_ART["mag"]),
        obj("HookahLight", pos=(0, 2.5, 0.5), comps=[{"type": "Light", "kind": "point", "color": [1.0, 0.5, 0.9, 1], "intensity": 0, "range": 8}]),
        # The magnet field and the spin zone ride on the hero's body, so their triggers report
        # the pick-ups that pass through them. Their layer meets pick-ups only.
        obj("MagnetField", active=False, layer="Zone", pos=(0, 0.8, 0.5), scale=(9, 3, 12), comps=[
            box_collider(trigger=True),
            {"type": "Magnet", "magnetAbsorbPos": "Hero/MagnetPoint", "prefCoinDie": {"template": "templates/effects/coinDie.json"},
             "coinSound": "sounds/coin.wav"}]),
        obj("SpinZone", layer="Zone", pos=(0, 1.0, 45), scale=(8, 4, 6), comps=[box_collider(trigger=True), {"type": "CoinRotation"}]),
    ]
    comps = [
        {"type": "Rigidbody", "mass": 1, "useGravity": True, "freezeRotation": True},
        {"type": "CapsuleCollider", "center": [0, 0.8, 0], "radius": 0.35, "height": 1.8},
        {"type": "SphereCollider", "center": [0, 0.4, 0], "radius": 0.5},
        {"type": "Animation", "clips": clips, "clip": HERO_CLIPS["run"], "playAutomatically": True},
        {"type": "AnimationManager",
         "run": anim_set(HERO_CLIPS["run"], 0.1), "turnLeft": anim_set(HERO_CLIPS["turnLeft"], 1.2),
         "turnRight": anim_set(HERO_CLIPS["turnRight"], 1.2), "jumpUp": anim_set(HERO_CLIPS["jumpUp"]),
         "jumpLoop": anim_set(HERO_CLIPS["jumpLoop"]), "jumpDown": anim_set(HERO_CLIPS["jumpDown"]),
         "roll": anim_set(HERO_CLIPS["roll"], 0.1), "slide": anim_set(HERO_CLIPS["slide"], 0.1),
         "needles": anim_set(HERO_CLIPS["needles"], 0.1), "dead": anim_set(HERO_CLIPS["dead"]),
         "fly": anim_set(HERO_CLIPS["fly"], 0.1), "flyLeft": anim_set(HERO_CLIPS["flyLeft"]),
         "flyRight": anim_set(HERO_CLIPS["flyRight"]), "flyUp": anim_set(HERO_CLIPS["flyUp"])},
        {"type": "Controller", "DistSwipe": LANE, "jumpVelocity": [0, 7.5, 0], "keyboard": True,
         "swipeSound": "sounds/swipe.wav", "raycast": "Hero/RayCast",
         "coinSound": "sounds/coin.wav", **{p["sound"][0]: p["sound"][1] for p in in_order("sound")},
         "prefCoinDie": effect("coinDie"), **{p["effect"][0]: effect(p["effect"][1]) for p in in_order("effect")},
         "magObj": "Hero/MagnetHeld", "magObj2": "Hero/MagnetField",
         "botLeft": "Hero/BootLeft", "botRight": "Hero/BootRight",
         "kover": "Hero/Carpet", "koverGo": "Hero/Carpet/KoverGo",
         "KoverText1": "textures/kover1.png", "KoverText2": "textures/kover2.png", "KoverText3": "textures/kover3.png",
         "l1": "Hero/HookahLight", "dieRaycastUp": "Hero/DieRayUp", "dieRaycastDown": "Hero/DieRayDown",
         "playerDie": effect("playerDie"), "dieSound": "sounds/die.wav",
         "saveButton": hud_content.SAVE_BUTTON, "saveButtonBG": hud_content.SAVE_BUTTON_BG,
         "gameOv": hud_content.RESULTS},
        # The grace after a revive shows on the hero: he blinks until it ends.
        {"type": "GraceBlink"},
    ]
    return outfit_content.dress_run_hero(obj("Hero", tag="Player", layer="Runa-Hero", pos=(0, 0.1, 0), comps=comps, children=children))


def camera_rig():
    guard_clips = list(GUARD_CLIPS.values())
    return obj("CameraRig", pos=(0, 0, -4), comps=[
        {"type": "Rigidbody", "mass": 1, "useGravity": False, "isKinematic": True, "freezeRotation": True},
        {"type": "GuardFollow", "target": "Hero", "distance": -4, "anim": "CameraRig/GuardModel", "asr": "CameraRig/GuardModel"},
    ], children=[
        obj("MainCamera", pos=(0, 3.6, -7.5), rot=(13, 0, 0), comps=[
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 140, "background": [0.98, 0.78, 0.52, 1]}]),
        obj("GuardModel", tag="Guard", pos=(-0.9, 0.1, -4.2), comps=[
            {"type": "Animation", "clips": guard_clips, "clip": GUARD_CLIPS["guardRun"], "playAutomatically": True},
            {"type": "AudioSource", "clip": "sounds/guard.wav", "loop": True, "volume": 0.6, "playOnAwake": True},
        ], children=[guard_model(), ground_shadow(1.6)]),
    ])


def game_scene(blocks):
    objects = [
        obj("Sun", rot=(50, -30, 0), comps=[{"type": "Light", "kind": "directional", "color": [1.0, 0.93, 0.8, 1], "intensity": 1.1}]),
        obj("Track", comps=[{"type": "Generation", "blocksPrefabs": [{"template": "templates/blocks/%s.json" % b} for b in blocks],
                             "speedAddDistance": 50, "speedAdd": 0.5, "speedMax": 14, "BlockCounth": 4}]),
        hero(),
        camera_rig(),
        obj("PickupSound", tag="coinrot", comps=[{"type": "AudioSource", "volume": 1}]),
        obj("Footsteps", tag="footsteps", comps=[{"type": "AudioSource", "volume": 0.8}]),
        obj("Music", tag="gameManager", comps=[{"type": "AudioSource", "clip": "sounds/music.wav", "loop": True, "volume": 0.5, "playOnAwake": True}]),
    ] + hud_content.hud_objects() + tutorial_content.tutorial_objects()
    scenery_content.add_to_scene(objects, MATERIALS)
    return {"objects": objects}
