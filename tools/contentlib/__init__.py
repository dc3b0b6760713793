"""What the content tools share:

  writing    where content lives and how a JSON file is written
  objects    scene objects, primitive shapes, renderers and colliders, template references
  materials  the material files' data (the street's bending ones and the lit ones)
  png        the one PNG writer for every tool's pictures
"""
