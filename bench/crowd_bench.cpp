// The crowd scenario: a fixed workload standing for a busy level (capsule agents chasing
// moving points through the navigation mesh with neighbour queries, pushes, a ray each and
// collide-and-slide moves), built on the engine's own physics, navigation and controllers.
//   crowd_bench --agents N [--frames F]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/services/Log.h"

namespace {

using engine::Vector3;
constexpr int StaticLayer = 7;
constexpr int AgentLayer = 20;
constexpr double TwoPi = 6.283185307179586;

// An obstacle's footprint on the floor: centre and full side lengths, not half extents.
struct Box {
    float cx, cz, sx, sz;
};

std::vector<Box> GenerateBoxes() {
    // A fixed seed and integer arithmetic modulo 2^31 give the same boxes on every run. Each draw
    // lies in [0, 1); the first is about 0.655, which puts the first box at x = 8.38.
    std::uint64_t s = 12345;
    auto next = [&s] {
        s = (1103515245ull * s + 12345ull) % (1ull << 31);
        return static_cast<double>(s) / static_cast<double>(1ull << 31);
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 40; ++i) {
        // Drawn in separate declarators, which run left to right; as calls inside the braces below
        // they would be harder to keep in step. Centres stay within 27 of the middle and sides are
        // 1 to 3 long, so a box reaches 28.5 at most, inside the floor's edge at 30.
        double r1 = next(), r2 = next(), r3 = next(), r4 = next();
        boxes.push_back({static_cast<float>(-27 + 54 * r1), static_cast<float>(-27 + 54 * r2),
                         static_cast<float>(1 + 2 * r3), static_cast<float>(1 + 2 * r4)});
    }
    return boxes;
}

// Cell centres ring by ring from the centre; within a ring z ascending, then x ascending.
std::vector<Vector3> SpawnPoints(const std::vector<Box>& boxes, int n) {
    std::vector<Vector3> out;
    for (int r = 0; r < 30 && static_cast<int>(out.size()) < n; ++r) {
        float ring = r + 0.5f;
        std::vector<Vector3> cells;
        for (int kz = -30; kz < 30; ++kz)
            for (int kx = -30; kx < 30; ++kx) {
                float x = kx + 0.5f, z = kz + 0.5f;
                // The exact float comparison works because all these values are halves, which a
                // float holds exactly. Ring 0 has the 4 cells around the centre, ring 1 the 12
                // around those.
                if (std::max(std::abs(x), std::abs(z)) != ring) continue;
                bool blocked = false;
                // The margin of 0.5 round each box is wider than the agents' radius of 0.4, so
                // none spawns inside an obstacle.
                for (const Box& b : boxes)
                    if (std::abs(x - b.cx) < b.sx / 2 + 0.5f &&
                        std::abs(z - b.cz) < b.sz / 2 + 0.5f)
                        blocked = true;
                if (!blocked) cells.push_back({x, 0, z});
            }
        for (const Vector3& c : cells) {  // already z ascending, then x ascending
            // The last ring may be used only in part. When the floor runs out of free cells the
            // list is shorter than n, which the caller has to check.
            if (static_cast<int>(out.size()) == n) break;
            out.push_back(c);
        }
    }
    return out;
}

// What an agent carries from frame to frame. The path and the push are refreshed only every 30
// frames and steer it in between; corner is the index of the path point it walks to, starting past
// the first one.
struct Agent {
    engine::CharacterController* controller;
    engine::NavMeshPath path;
    bool hasPath = false;
    std::size_t corner = 1;
    Vector3 push{0, 0, 0};
};

// Totals of the work done, printed on the CHECK line so that two runs can be compared by more than
// their times.
struct Counters {
    long long paths = 0, pathPoints = 0, neighbourResults = 0, pushes = 0, rayHits = 0;
};

int Usage() {
    std::fprintf(stderr, "usage: crowd_bench --agents N [--frames F]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int n = -1, frames = 600;
    for (int i = 1; i < argc; ++i) {
        // A flag without a value after it falls through to the usage text. Text that is no number
        // becomes 0 in atoi and is refused by the range check after the loop.
        if (!std::strcmp(argv[i], "--agents") && i + 1 < argc)
            n = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else
            return Usage();
    }
    if (n <= 0 || frames <= 0) return Usage();
    engine::Log::SetQuiet(true);

    engine::World world;
    engine::Scene& scene = world.scene();
    auto boxes = GenerateBoxes();
    std::vector<engine::NavMeshBuildSource> sources;
    // Collider and bake source come from the same transform and size, so physics and navigation
    // agree on where the obstacles are.
    auto addStatic = [&](const Vector3& centre, const Vector3& size) {
        engine::GameObject* o = scene.CreateObject("static");
        o->SetLayer(StaticLayer);
        o->transform().SetPosition(centre);
        o->AddComponent<engine::BoxCollider>()->size = size;
        sources.push_back(
            engine::NavMeshBuildSource::Box(o->transform().localToWorldMatrix(), size));
    };
    // The floor is 1 thick and centred at -0.5, so its top is at y = 0; the boxes, 2 high and
    // centred at 1, stand on it.
    addStatic({0, -0.5f, 0}, {60, 1, 60});
    for (const Box& b : boxes) addStatic({b.cx, 1, b.cz}, {b.sx, 2, b.sz});

    auto navMesh = std::make_shared<engine::NavMesh>();
    if (!navMesh->Bake(sources, engine::NavMeshBuildSettings{})) {
        std::fprintf(stderr, "crowd_bench: the navigation mesh did not bake\n");
        return 1;
    }
    // Has to come before the frame loop, whose path queries name no mesh and use the current one.
    scene.SetNavMesh(navMesh);
    std::printf("BAKE ms=%.2f verts=%d polys=%d\n", navMesh->bakeMilliseconds(),
                navMesh->vertexCount(), navMesh->polygonCount());

    std::vector<Agent> agents(n);
    auto spawns = SpawnPoints(boxes, n);
    if (static_cast<int>(spawns.size()) < n) {
        std::fprintf(stderr, "crowd_bench: only %zu free cells for %d agents\n", spawns.size(), n);
        return 1;
    }
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = scene.CreateObject("agent");
        o->SetLayer(AgentLayer);
        o->transform().SetPosition(spawns[i]);
        auto* cc = o->AddComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        // With a height of 1.8 the capsule spans y = 0.05 to 1.85, just clear of the floor.
        cc->center = Vector3(0, 0.95f, 0);
        agents[i].controller = cc;
    }

    const int agentMask = engine::LayerMask::Bit(AgentLayer);
    const int staticMask = engine::LayerMask::Bit(StaticLayer);
    const float dt = 1.0f / 60.0f;
    Counters k;
    // One buffer reused by all neighbour queries, so they allocate nothing here; a query returns
    // at most 32 colliders.
    std::vector<engine::Collider*> found(32);
    // The point agent i chases in frame f: on a circle of radius 20, turning 0.1 rad per second,
    // the agents' points evenly spaced. At frame 600 t is 10, so agent 0's point is at 1 rad.
    auto target = [n](int i, int f) {
        double t = f / 60.0, a = 0.1 * t + TwoPi * i / n;
        return Vector3(static_cast<float>(20 * std::cos(a)), 0,
                       static_cast<float>(20 * std::sin(a)));
    };

    std::vector<double> frameMs;
    frameMs.reserve(frames);
    using Clock = std::chrono::steady_clock;
    auto begin = Clock::now();
    auto frameStart = begin;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < n; ++i) {
            Agent& a = agents[i];
            engine::Transform& tr = a.controller->transform();
            Vector3 p = tr.position();
            Vector3 T = target(i, f);
            // Adding i spreads the path queries over the frames: with 300 agents, 10 ask in each.
            // Agent 0 asks in frame 0, agent 1 not before frame 29; until then it has no path and
            // only pushes move it.
            if ((f + i) % 30 == 0) {
                engine::NavMesh::CalculatePathOnCurrent({p.x, 0, p.z}, T, a.path);
                a.hasPath = true;
                a.corner = 1;
                ++k.paths;
                k.pathPoints += static_cast<long long>(a.path.corners.size());
            }
            // Half a period away from the path query, so no agent does both in one frame.
            if ((f + i + 15) % 30 == 0) {
                int count =
                    engine::Physics::OverlapSphereNonAlloc(p, 3, found.data(), 32, agentMask);
                k.neighbourResults += count;
                a.push = {0, 0, 0};
                for (int j = 0; j < count; ++j) {
                    if (found[j] == a.controller) continue;
                    Vector3 q = found[j]->transform().position();
                    Vector3 d{p.x - q.x, 0, p.z - q.z};
                    float dist = std::sqrt(d.x * d.x + d.z * d.z);
                    if (dist > 0.0001f && dist < 3) {
                        // The push points away from the neighbour with length (3 - dist) / 3: 0.5
                        // at a distance of 1.5, fading to 0 at 3. The lower bound on dist keeps
                        // the division from blowing up.
                        a.push += d * ((3 - dist) / (3 * dist));
                        ++k.pushes;
                    }
                }
            }
            Vector3 from = p + Vector3(0, 0.6f, 0);
            Vector3 to{T.x, 1.55f, T.z};
            Vector3 ray = to - from;
            float rayLength = std::sqrt(ray.x * ray.x + ray.y * ray.y + ray.z * ray.z);
            // The length test comes first, so the direction is never divided by zero. The mask
            // leaves only floor and boxes to hit; agents do not block the ray.
            if (rayLength > 0 &&
                engine::Physics::Raycast(from, ray / rayLength, rayLength, staticMask))
                ++k.rayHits;

            Vector3 desired{0, 0, 0};
            if (a.hasPath) {
                auto& c = a.path.corners;
                // Skips every corner closer than 0.25, several in one frame if need be. Past the
                // last corner the desired velocity stays zero until the next path.
                while (a.corner < c.size()) {
                    float dx = c[a.corner].x - p.x, dz = c[a.corner].z - p.z;
                    if (std::sqrt(dx * dx + dz * dz) >= 0.25f) break;
                    ++a.corner;
                }
                if (a.corner < c.size()) {
                    Vector3 d{c[a.corner].x - p.x, 0, c[a.corner].z - p.z};
                    float l = std::sqrt(d.x * d.x + d.z * d.z);
                    if (l > 0) desired = d * (3 / l);
                }
            }
            Vector3 v = desired + a.push * 3.0f;
            v.y = 0;
            float speed = std::sqrt(v.x * v.x + v.z * v.z);
            // Walking and pushes together are capped at 3 units per second, the walking speed
            // itself.
            if (speed > 3) v *= 3 / speed;
            a.controller->Move(v * dt);
        }
        world.Step(dt);  // the engine's frame: its fixed physics steps run here
        auto now = Clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(now - frameStart).count());
        // The next frame starts at the reading that ended this one, so no time falls between
        // frames.
        frameStart = now;
    }
    double totalS = std::chrono::duration<double>(Clock::now() - begin).count();

    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double m : frameMs) mean += m;
    mean /= frames;
    // The nearest-rank percentile, as a zero-based index rounded up in integers: 600 frames give
    // index 569, a single frame gives 0.
    std::size_t p95 = std::min<std::size_t>(sorted.size() - 1, (sorted.size() * 95 + 99) / 100 - 1);
    double finalDist = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 p = agents[i].controller->transform().position();
        Vector3 T = target(i, frames - 1);  // the point chased in the last frame
        finalDist += std::sqrt((p.x - T.x) * (p.x - T.x) + (p.z - T.z) * (p.z - T.z));
    }
    std::printf("RESULT agents=%d frames=%d mean_ms=%.3f p95_ms=%.3f max_ms=%.3f total_s=%.3f\n", n,
                frames, mean, sorted[p95], sorted.back(), totalS);
    std::printf(
        "CHECK paths=%lld path_pts=%lld nbr_results=%lld pushes=%lld ray_hits=%lld "
        "mean_final_dist=%.4f\n",
        k.paths, k.pathPoints, k.neighbourResults, k.pushes, k.rayHits, finalDist / n);
    return 0;
}
