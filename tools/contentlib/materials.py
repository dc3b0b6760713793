"""The material files' data. The street's materials use the "bend" shader, which curves the
world away towards the horizon; figures (the hero, the guard, pick-ups in the menu) are "lit"."""


def path(name):
    return "materials/%s.json" % name


def make_bend(data):
    """Turns a material's data into a bending one (the street's curve starts 100 units ahead)."""
    data["shader"] = "bend"
    data["floats"] = {"_Dist": 100.0}
    data["vectors"] = {"_QOffset": [0.0, 0.0, 0.0, 0.0]}


def material_data(color, texture=None, shader="bend"):
    """A material of `color` (rgb or rgba) and the texture file `texture` ("textures/...")."""
    data = {"shader": shader, "color": list(color) + ([1.0] if len(color) == 3 else [])}
    if texture:
        data["mainTexture"] = texture
    if shader == "bend":
        make_bend(data)
    return data
