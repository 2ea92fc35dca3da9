"""Parallel projection of simple solids into SVG paths, for the pictorial drawings.

Solids are prisms along the cylinder axis and circles on their faces, given in
millimetres: x along the axis (the near end at the left), y across it, away from
the viewer, z up. The viewer stands at the near end, in front and above, so the
top (+z), front (-y) and near-end (-x) faces show. Hidden faces are left out and
the rest of a prism is painted far to near; callers paint whole solids far to
near too. Coordinates end up in screen pixels, so line widths stay the same in
every picture whatever its scale.
"""
import math
import re

INK = "#1e2329"


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class View:
    """Axis rising 20 degrees to the right; depth drawn at 0.55 towards the upper left."""

    def __init__(self, scale=1.0, ox=0.0, oy=0.0):
        self.s, self.ox, self.oy = scale, ox, oy
        a, b = math.radians(20.0), math.radians(150.0)
        self.xv = (math.cos(a), -math.sin(a))
        self.yv = (0.55 * math.cos(b), -0.55 * math.sin(b))
        # The direction that projects onto a single point, pointing away from the viewer.
        ky = -self.xv[0] / self.yv[0]
        kz = -self.xv[1] - ky * self.yv[1]
        self.away = _unit((1.0, ky, -kz))
        self.light = _unit((-0.30, -0.45, 1.0))

    def p(self, x, y, z):
        return (self.ox + self.s * (x * self.xv[0] + y * self.yv[0]),
                self.oy + self.s * (x * self.xv[1] + y * self.yv[1] - z))

    def visible(self, n):
        return _dot(n, self.away) < -1e-9

    def shade(self, base, n):
        lam = _dot(n, self.light)
        return mix(base, "#ffffff", 0.55 * lam) if lam >= 0 else mix(base, "#000000", -0.22 * lam)


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _unit(v):
    n = math.sqrt(_dot(v, v))
    return tuple(c / n for c in v)


def path_d(points, close=True):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return d + " Z" if close else d


def poly(points, fill, stroke=INK, sw=0.7):
    st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(sw)) if stroke else ""
    return '<path d="%s" fill="%s"%s/>' % (path_d(points), fill, st)


def polyline(points, stroke=INK, sw=0.6):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linejoin="round"'
            ' stroke-linecap="round"/>' % (path_d(points, False), stroke, fmt(sw)))


# Sections are lists of (y, z, smooth); a smooth corner gets no line along the axis.

def rounded_rect(y0, z0, y1, z1, r, steps=4):
    out = []
    for cy, cz, a0 in ((y1 - r, z0 + r, -90), (y1 - r, z1 - r, 0), (y0 + r, z1 - r, 90), (y0 + r, z0 + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90.0 * i / steps)
            out.append((cy + r * math.cos(a), cz + r * math.sin(a), 0 < i < steps))
    return out


def chamfer_rect(y0, z0, y1, z1, c_top=0.0):
    out = [(y0, z0, False), (y1, z0, False)]
    if c_top:
        out += [(y1, z1 - c_top, False), (y1 - c_top, z1, False), (y0 + c_top, z1, False), (y0, z1 - c_top, False)]
    else:
        out += [(y1, z1, False), (y0, z1, False)]
    return out


def _counter_clockwise(sec):
    area = sum(sec[i - 1][0] * sec[i][1] - sec[i][0] * sec[i - 1][1] for i in range(len(sec)))
    return sec if area > 0 else list(reversed(sec))


def extrude(v, sec, x0, x1, base, sw=0.8, crease=0.4):
    """A prism along the axis from x0 (near) to x1 (far); returns SVG elements."""
    sec = _counter_clockwise(sec)
    n = len(sec)
    faces = []
    for i in range(n):
        (y0, z0, _), (y1, z1, _) = sec[i], sec[(i + 1) % n]
        ln = math.hypot(y1 - y0, z1 - z0)
        nrm = (0.0, (z1 - z0) / ln, -(y1 - y0) / ln)
        faces.append((i, nrm, v.visible(nrm), (y0 + y1) * v.away[1] + (z0 + z1) * v.away[2]))
    out = []
    for i, nrm, _, _ in sorted((f for f in faces if f[2]), key=lambda f: -f[3]):
        a, b = sec[i], sec[(i + 1) % n]
        quad = [v.p(x0, a[0], a[1]), v.p(x0, b[0], b[1]), v.p(x1, b[0], b[1]), v.p(x1, a[0], a[1])]
        col = v.shade(base, nrm)
        # A hairline of the face's own colour closes the seams between neighbouring faces.
        out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="0.3" stroke-linejoin="round"/>'
                   % (path_d(quad), col, col))
    for i in range(n):
        before, after = faces[i - 1][2], faces[i][2]
        y, z, smooth = sec[i]
        if before != after:
            out.append(polyline([v.p(x0, y, z), v.p(x1, y, z)], sw=sw))
        elif before and not smooth:
            out.append(polyline([v.p(x0, y, z), v.p(x1, y, z)], sw=crease))
    out += [polyline([v.p(x1, y, z) for y, z in chain], sw=sw) for chain in _far_outline(sec, faces)]
    out.append(poly([v.p(x0, y, z) for y, z, _ in sec], v.shade(base, (-1.0, 0.0, 0.0)), sw=sw))
    return out


def _far_outline(sec, faces):
    n = len(sec)
    chains = []
    for i, _, vis, _ in faces:
        if not vis:
            continue
        a, b = sec[i][:2], sec[(i + 1) % n][:2]
        if chains and chains[-1][-1] == a:
            chains[-1].append(b)
        else:
            chains.append([a, b])
    if len(chains) > 1 and chains[-1][-1] == chains[0][0]:
        chains[0] = chains.pop()[:-1] + chains[0]
    return chains


def box(v, x0, x1, y0, y1, z0, z1, base, c_top=0.0):
    return extrude(v, chamfer_rect(y0, z0, y1, z1, c_top), x0, x1, base)


def circle_on(v, plane, centre, r, fill, sw=0.5):
    """A circle on a face: plane 'x' lies across the axis, 'y' faces the viewer, 'z' is level."""
    cx, cy, cz = centre
    to3 = {"x": lambda u, w: v.p(cx, u, w), "y": lambda u, w: v.p(u, cy, w), "z": lambda u, w: v.p(u, w, cz)}[plane]
    cu, cw = {"x": (cy, cz), "y": (cx, cz), "z": (cx, cy)}[plane]
    # A parallel projection maps Bezier control points exactly, so the ellipse is exact.
    k = 0.5522847498 * r
    pts = [(cu + r, cw), (cu, cw + r), (cu - r, cw), (cu, cw - r)]
    ctl = [((cu + r, cw + k), (cu + k, cw + r)), ((cu - k, cw + r), (cu - r, cw + k)),
           ((cu - r, cw - k), (cu - k, cw - r)), ((cu + k, cw - r), (cu + r, cw - k))]
    p0 = to3(*pts[0])
    d = "M%s,%s" % (fmt(p0[0]), fmt(p0[1]))
    for i in range(4):
        a, b, e = to3(*ctl[i][0]), to3(*ctl[i][1]), to3(*pts[(i + 1) % 4])
        d += " C" + " ".join("%s,%s" % (fmt(q[0]), fmt(q[1])) for q in (a, b, e))
    return '<path d="%s Z" fill="%s" stroke="%s" stroke-width="%s"/>' % (d, fill, INK, fmt(sw))


def fit(maker, x, y, width, height):
    """The view that places the drawing made by maker(view) centred in the given box."""
    body = " ".join(maker(View()))
    nums = [float(t) for d in re.findall(r'd="([^"]*)"', body) for t in re.findall(r"-?\d+(?:\.\d+)?", d)]
    xs, ys = nums[0::2], nums[1::2]
    s = min(width / (max(xs) - min(xs)), height / (max(ys) - min(ys)))
    return View(s, x + (width - s * (max(xs) + min(xs))) / 2, y + (height - s * (max(ys) + min(ys))) / 2)
