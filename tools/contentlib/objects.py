"""Scene objects as the scene files hold them, and primitive shapes to build figures from.

Keys are written in one order (name, tag, layer, active, position, rotation, scale, components,
children) and vectors rounded to 4 places, so a tool run twice writes the same file."""


def r3(v):
    return [round(float(x), 4) for x in v]


def obj(name, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = r3(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def renderer(mesh, mat):
    return {"type": "MeshRenderer", "mesh": mesh, "material": mat}


def box_collider(trigger=False, size=None, center=None):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    if size is not None:
        c["size"] = r3(size)
    if center is not None:
        c["center"] = r3(center)
    return c


def shape(name, mesh, mat, pos, size, rot=None, tag=None, collider=None, active=None, extra=None):
    """A primitive shape scaled to `size` (world units), drawn with the material file `mat`: box
    and sphere span their size, a cylinder is twice its y size tall, a cone as tall as its size
    with the tip up. `collider`: None, "solid" or "trigger"; `extra`: further components."""
    comps = [renderer(mesh, mat)]
    if collider == "solid":
        comps.append(box_collider())
    elif collider == "trigger":
        comps.append(box_collider(trigger=True))
    if extra:
        comps.extend(extra)
    return obj(name, pos=pos, rot=rot, scale=size, tag=tag, comps=comps, active=active)


def shade(name, mat, pos, width, length):
    """A patch of shade lying on the ground at `pos`: a flat plane `width` by `length`."""
    x, y, z = pos
    return shape(name, "plane", mat, (x, y + 0.02, z), (width, 1, length))


def template_ref(name, path, pos):
    """A copy of the template file `path` placed at `pos`."""
    return {"template": path, "name": name, "position": r3(pos)}


def find(node, name):
    """The first object called `name` in the tree under `node` (itself included), or None."""
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        hit = find(c, name)
        if hit:
            return hit
    return None


def renderers(node):
    """Every MeshRenderer with a material in the tree under `node`."""
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer" and "material" in c:
            yield c
    for ch in node.get("children", []):
        yield from renderers(ch)
