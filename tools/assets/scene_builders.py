"""The small builders of scene JSON that every scene script shares."""


def obj(name, components=(), children=(), **members):
    o = {"name": name}
    o.update(members)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def material(color, shader="Standard", texture=None):
    m = {"shader": shader, "color": color}
    if texture:
        m["mainTexture"] = texture
    return m


def mesh_part(name, mesh, color, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, texture=None, tiling=None,
              shader="Standard"):
    """An object that only draws: one of the game's meshes (tools/art) or a built-in shape."""
    m = material(color, shader, texture)
    if tiling:
        m["mainTextureScale"] = list(tiling)
    members = {"position": list(position), "scale": list(scale)}
    if rotation:
        members["rotation"] = list(rotation)
    return obj(name, [comp("MeshRenderer", mesh=mesh, material=m)], **members)
