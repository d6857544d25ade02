import json, copy, sys
base = json.load(open('data/scenes/level1.json'))
infra_ids = {'level','info','starter','events','analytics','pooler','camera','hud'}
infra = [copy.deepcopy(o) for o in base['objects'] if o.get('id') in infra_ids]

def box(id, pos, size, color="#6b6f73"):
    return {"id": id, "layer": "Solid", "transform": {"position": pos},
            "components": [{"type": "BoxCollider", "fields": {"size": size}},
                           {"type": "PrimitiveRenderer", "fields": {"shape": "Box", "size": size, "color": color}}]}

def inst(id, prefab, pos, yaw=180, overrides=None):
    o = {"id": id, "prefab": prefab, "transform": {"position": pos, "rotation": [0, yaw, 0]}}
    if overrides: o["overrides"] = overrides
    return o

def level(name, next_index, area, objects, drops):
    objs = copy.deepcopy(infra)
    for o in objs:
        if o['id'] == 'level': o['components'][0]['fields']['_nextLevelIndex'] = next_index
        if o['id'] == 'info': o['components'][0]['fields']['_areaLevel'] = area
    objs += objects
    objs.append({"id": "bonus", "prefab": "pickups/BonusMinigun", "transform": {"position": [0, -50, 0]},
                 "overrides": {"active": False, "components": {"WeaponBonus": {"_weapon": "@player/BonusMinigun", "_time": 15}}}})
    objs.append({"id": "bonus_drops", "name": "BonusDrops", "components": [{"type": "WeaponBonusHandler",
                 "fields": {"_bonuses": ["@bonus"], "_enemies": drops, "_chanceToDropBonus": 100}}]})
    return {"name": name, "objects": objs}

def arena(length, width=28, floor="#7d7263"):
    half = width / 2
    return [
        box("floor", [0, -0.5, length / 2 - 8], [width, 1, length], floor),
        box("wall_n", [0, 1, length - 8 + 0.5], [width + 2, 2, 1]),
        box("wall_s", [0, 1, -8.5], [width + 2, 2, 1]),
        box("wall_e", [half + 0.5, 1, length / 2 - 8], [1, 2, length]),
        box("wall_w", [-half - 0.5, 1, length / 2 - 8], [1, 2, length]),
    ]

def finish(pos):
    return {"id": "finish", "name": "Finish", "transform": {"position": pos},
            "components": [{"type": "FinishTrigger", "fields": {"Radius": 1.5}},
                           {"type": "PrimitiveRenderer", "fields": {"shape": "Cylinder", "radius": 1.5, "height": 0.05, "color": "#3fa7d6"}}]}

mound = "#5a4632"
# The nest: three packs along the clearing, each round a mound of the nest, teens among them.
nest = arena(52) + [
    box("mound_a", [-5, 0.4, 9], [4, 0.8, 3], mound),
    box("mound_b", [6, 0.4, 19], [5, 0.8, 3], mound),
    box("mound_c", [-3, 0.4, 30], [6, 0.8, 3], mound),
    inst("player", "Player", [0, 0, -5], 0),
]
enemies = []
packs = [((-5, 12), 5, 1), ((6, 22.5), 5, 1), ((-3, 33.5), 6, 1)]
n = 0
for p, (centre, count, teens) in enumerate(packs):
    for i in range(count):
        n += 1
        x = centre[0] + (i % 3 - 1) * 1.3
        z = centre[1] + (i // 3) * 1.3
        enemies.append(inst(f"roach{n}", "Roach", [x, 0, z]))
    for t in range(teens):
        enemies.append(inst(f"teen{p+1}", "TeenRoach", [centre[0] + 3, 0, centre[1] + 1]))
nest += enemies
nest += [
    inst("silver1", "pickups/Silver", [0, 0, 5], 0),
    inst("silver2", "pickups/Silver", [8, 0, 28], 0),
    inst("heal1", "pickups/Heal", [0, 0, 16], 0),
    inst("heal2", "pickups/Heal", [-8, 0, 26], 0),
    finish([0, 0, 41]),
]
json.dump(level("RoachNest", int(sys.argv[1]), 3, nest, ["@roach1", "@roach6", "@roach11"]),
          open('data/scenes/roach_nest.json', 'w'), indent=1)

# The lair: a pack and a teen in the way, then the alpha at the far end before the finish.
lair = arena(60, 24, "#6f6658") + [
    box("pillar_a", [-6, 1, 30], [2, 2, 2]),
    box("pillar_b", [6, 1, 36], [2, 2, 2]),
    inst("player", "Player", [0, 0, -5], 0),
]
for i in range(4):
    lair.append(inst(f"roach{i+1}", "Roach", [-2 + i * 1.3, 0, 12]))
lair.append(inst("teen1", "TeenRoach", [4, 0, 14]))
lair.append(inst("alpha", "AlphaRoach", [0, 0, 44]))
lair += [
    inst("heal1", "pickups/Heal", [-6, 0, 18], 0),
    inst("heal2", "pickups/Heal", [6, 0, 22], 0),
    inst("heal3", "pickups/Heal", [0, 0, 28], 0),
    inst("silver1", "pickups/Silver", [0, 0, 6], 0),
    finish([0, 0, 49]),
]
json.dump(level("AlphaLair", int(sys.argv[2]), 4, lair, ["@teen1"]),
          open('data/scenes/alpha_lair.json', 'w'), indent=1)
