"""Where every UI element of every scene sits on screen: a UiLayout for each canvas, panel,
text and button, in pixels of the 1920 x 1080 reference resolution, anchored the way a phone
game anchors them (the balance top left, pause top right, the jump button under the right
thumb, prompts at the bottom centre). Used by scripts/make-scenes; every UI element must have
an entry here, so a new one cannot be forgotten."""


def at(ax, ay, w, h, ox=0, oy=0, font=40, pivot=None):
    """Anchored at the fraction (ax, ay) of the parent, its pivot there unless given."""
    px, py = pivot if pivot else (ax, ay)
    return {"anchor_min": [ax, ay], "anchor_max": [ax, ay], "pivot": [px, py],
            "offset": [ox, oy], "size": [w, h], "font_size": font}


def stretch(fill=False):
    return {"anchor_min": [0, 0], "anchor_max": [1, 1], "pivot": [0.5, 0.5], "offset": [0, 0],
            "size": [0, 0], "font_size": 40, "fill": fill}


def panel(layout):
    return {**layout, "fill": True}


def column(x, first_y, step, w, h, names, font=44):
    return {name: at(x, 0, w, h, 0, first_y + i * step, font, pivot=(0.5, 0))
            for i, name in enumerate(names)}


MENU = {
    "MenuCanvas": stretch(),
    "Title": at(0.5, 0, 1000, 170, 0, 110, 130, pivot=(0.5, 0)),
    "PlayButton": at(0.5, 0.5, 460, 130, 0, -40, 64),
    # The columns end above the row of games at the bottom, and the row fits the width of a
    # 4:3 screen, so that nothing is clipped or overlaps from 4:3 to 21:9.
    **column(0.15, 330, 110, 460, 90,
             ["GoButton", "GoSecondButton", "ExitButton", "QuitButton"], 40),
    **column(0.85, 330, 110, 380, 90,
             ["MoreGamesButton", "RateButton", "PrivacyButton", "ShareButton"]),
    **{f"SiblingGame{i}Button": at(0.5, 1, 200, 86, (i - 4) * 215, -50, 34, pivot=(0.5, 1))
       for i in range(1, 8)},
    # The frame around the broker's banner (320 x 40 at the overlay's banner_scale of 2, at
    # the top): scaled by the height alone, as the banner is, so that it is the same margin
    # around the banner on every shape of screen.
    **{f"Panel_{ratio}": {**panel(at(0.5, 0, 660, 90, 0, 0, 28, pivot=(0.5, 0))),
                          "match_height": 1}
       for ratio in ("18_9", "16_9", "4_3")},
}

LOADING = {
    "LoadingCanvas": stretch(),
    "LoadingText": at(0.5, 0.5, 900, 90, 0, -70, 52),
    "LoadingBar": at(0.5, 0.5, 900, 40, 0, 20, 30),
}

GAME = {
    "Canvas": stretch(),
    "BalanceText": at(0, 0, 420, 90, 40, 40, 60, pivot=(0, 0)),
    "RewardButton": at(0, 0, 560, 90, 40, 150, 34, pivot=(0, 0)),
    "RewardPanel": panel(at(0.5, 0.5, 900, 180, 0, 0, 40)),
    # Below the corner where a full-screen ad shows its Skip and Close.
    "PauseButton": at(1, 0, 220, 90, -40, 190, 40, pivot=(1, 0)),
    # Top middle, between the balance and Pause; its marker's name shows just under it.
    "CompassStrip": at(0.5, 0, 440, 64, 0, 120, 26, pivot=(0.5, 0)),
    # The first game's hint, in the middle, above the prompts at the bottom.
    "HintPanel": panel(at(0.5, 0.5, 1240, 400, 0, 20, 40)),
    "HintTitle": at(0.5, 0, 1000, 70, 0, 15, 50, pivot=(0.5, 0)),
    "HintControls": at(0.5, 0, 1180, 100, 0, 95, 36, pivot=(0.5, 0)),
    "HintWay": at(0.5, 0, 1180, 80, 0, 200, 36, pivot=(0.5, 0)),
    "HintCloseButton": at(0.5, 1, 280, 80, 0, -20, 40, pivot=(0.5, 1)),
    # On a touch screen the walking stick rests at the lower left, under the left thumb;
    # what the right thumb presses stands at the lower right.
    "TouchStick": at(0, 1, 240, 240, 60, -60, 40, pivot=(0, 1)),
    "OnFootPanel": stretch(),
    "JumpButton": at(1, 1, 220, 220, -60, -60, 56, pivot=(1, 1)),
    "MountButton": at(1, 1, 260, 110, -60, -320, 48, pivot=(1, 1)),
    # On the horse, where the jump button stands on foot, clear of the stick.
    "HorsePanel": panel(at(1, 1, 420, 160, -40, -40, 40, pivot=(1, 1))),
    "DismountButton": at(0.5, 0.5, 300, 110, 0, 0, 44),
    # The driving controls stand in the lower corners under the thumbs, the car between them:
    # steering at the left, the pedals and the handbrake at the right, the speed at the top
    # left under the balance.
    "VehiclePanel": stretch(),
    "Speedometer": panel(at(0, 0, 300, 90, 40, 260, 52, pivot=(0, 0))),
    "LeftControl": at(0, 1, 210, 210, 40, -40, 36, pivot=(0, 1)),
    "RightControl": at(0, 1, 210, 210, 280, -40, 36, pivot=(0, 1)),
    "ThrottleControl": at(1, 1, 230, 270, -40, -40, 36, pivot=(1, 1)),
    "BrakeControl": at(1, 1, 210, 210, -300, -40, 36, pivot=(1, 1)),
    "HandbrakeControl": at(1, 1, 300, 110, -40, -340, 36, pivot=(1, 1)),
    "PauseCanvas": stretch(fill=True),
    "PausedText": at(0.5, 0, 800, 150, 0, 150, 110, pivot=(0.5, 0)),
    **column(0.5, 380, 140, 520, 110,
             ["ContinueButton", "MenuButton", "NewGameButton", "AdsButton"], 48),
    "AdScreenButton": at(0.5, 1, 520, 110, 0, -60, 44, pivot=(0.5, 1)),
    "RunButton": at(0.5, 1, 300, 110, -170, -60, 48, pivot=(0.5, 1)),
    "WalkButton": at(0.5, 1, 300, 110, 170, -60, 48, pivot=(0.5, 1)),
    "RunStopButton": at(0.5, 1, 300, 110, -170, -60, 48, pivot=(0.5, 1)),
    "WalkStopButton": at(0.5, 1, 300, 110, 170, -60, 48, pivot=(0.5, 1)),
}

# Prompts that show one at a time near a shop or a vehicle: bottom centre, above the panel.
PROMPT = at(0.5, 1, 640, 110, 0, -60, 42, pivot=(0.5, 1))
# Getting out shows only while driving: at the right, above the handbrake, clear of the
# driving controls.
GET_OUT = at(1, 1, 300, 100, -40, -480, 40, pivot=(1, 1))
NOTICE = panel(at(0.5, 0.5, 760, 150, 0, -220, 44))


def layout_for(name):
    if name in MENU:
        return MENU[name]
    if name in GAME:
        return GAME[name]
    if name in LOADING:
        return LOADING[name]
    if name.startswith("Buy") and name.endswith("Button"):
        return PROMPT
    if name.startswith("Drive") and name.endswith("Button"):
        return PROMPT
    if name.startswith("GetOut") and name.endswith("Button"):
        return GET_OUT
    if name.endswith("ShopPanel"):
        return NOTICE
    return None


def is_ui(o):
    types = {c["type"] for c in o.get("components", [])}
    ui_types = {"UiText", "UiButton", "UiHoldKey", "UiProgressBar", "UiTouchStick", "Compass"}
    return (bool(types & ui_types) or o["name"].endswith(("Canvas", "Panel"))
            or o["name"].startswith("Panel_"))


def lay_out(scene):
    """Adds a UiLayout to every UI element of the scene; a UI element with no entry is an
    error, so that every one is placed on purpose."""
    for o in scene.objects:
        if not is_ui(o):
            continue
        layout = layout_for(o["name"])
        if layout is None:
            raise ValueError(f"{scene.name}: UI element {o['name']} has no layout")
        o.setdefault("components", []).append({"type": "UiLayout", "fields": dict(layout)})
    return scene
