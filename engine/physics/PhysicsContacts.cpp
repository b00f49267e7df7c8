// Which collider pairs may meet, and the enter, stay and exit notifications they send.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Trace.h"

namespace tx {

// ---- pair rules

bool PhysicsWorld::Impl::pairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
    // Each side is either a lone collider, found as a proxy, or a whole rigid body, found as a
    // body. Where the proxy is null, the body pointer is used unchecked from here on, so both
    // objects must carry one of the two user indices.
    PhysicsProxy* p0 = proxyOf(o0);
    PhysicsProxy* p1 = proxyOf(o1);
    PhysicsBody* b0 = p0 ? p0->body : bodyOf(o0);
    PhysicsBody* b1 = p1 ? p1->body : bodyOf(o1);
    // The owner is the rigid body, else the mover, else the collider itself. Two colliders with
    // one owner get equal keys, so parts of the same body or mover never meet each other.
    const void* k0 = p0 ? p0->ownerKey() : b0;
    const void* k1 = p1 ? p1->ownerKey() : b1;
    if (k0 == k1)
        return false;
    if (!Project::layersCollide(layerOf(o0), layerOf(o1)))
        return false;
    // Ignored pairs are checked here for single colliders; a body of several parts is
    // filtered per contact when reporting.
    const PhysicsProxy* s0 = p0 ? p0 : b0->children.size() == 1 ? b0->children[0] : nullptr;
    const PhysicsProxy* s1 = p1 ? p1 : b1->children.size() == 1 ? b1->children[0] : nullptr;
    if (s0 && s1 && ignoredPair(s0->collider->objectId(), s1->collider->objectId()))
        return false;
    // Only a lone proxy can be a trigger here, since a body's compound holds just its solid
    // colliders.
    bool trigger = (p0 && p0->trigger()) || (p1 && p1->trigger());
    bool body0 = p0 ? p0->hasBody() : true, body1 = p1 ? p1->hasBody() : true;
    if (trigger)
        return body0 || body1;  // a static trigger meets only bodies and movers
    // A solid pair needs at least one dynamic body. Two kinematic bodies, or a mover's proxy
    // against a static collider, get no contacts from this rule.
    bool dyn0 = !p0 && b0->dynamic(), dyn1 = !p1 && b1->dynamic();
    return dyn0 || dyn1;
}

// ---- contacts

PhysicsProxy* PhysicsWorld::Impl::sideOf(const btCollisionObject* o, int index) {
    if (auto* p = proxyOf(o))
        return p;
    PhysicsBody* b = bodyOf(o);
    if (!b || b->children.empty())
        return nullptr;
    // For a compound the contact's index selects the child, in the same order as `children`. An
    // index outside the list falls back to the first child: with three children, both -1 and 5
    // give child 0.
    return b->children[index >= 0 && index < static_cast<int>(b->children.size()) ? index : 0];
}

// Rebuilds `nextPairs` from the dispatcher's manifolds, with one entry per touching collider pair
// however many points or manifolds it has. diffPairs then compares it with the previous step's
// list.
void PhysicsWorld::Impl::collectPairs() {
    nextPairs.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            PhysicsProxy* p0 = sideOf(o0, pt.m_index0);
            PhysicsProxy* p1 = sideOf(o1, pt.m_index1);
            if (!p0 || !p1 || p0 == p1)
                continue;
            bool trigger = p0->trigger() || p1->trigger();
            // A trigger must really overlap, while solids may be up to kTouching apart so that
            // resting contacts do not flicker. A gap of 0.003 counts for two solids but not for a
            // trigger.
            if (pt.getDistance() >= (trigger ? 0.0f : kTouching))
                continue;
            // Repeated per point because pairAllowed can't decide for a body with several
            // children: one child may be ignored while its neighbour is not.
            if (ignoredPair(p0->collider->objectId(), p1->collider->objectId()))
                continue;
            // Normal on body1 points from 1 to 0; keep it from b to a.
            Vector3 normal = tx(pt.m_normalWorldOnB);
            // Side a is the one with the lower serial, whichever order Bullet lists the objects
            // in. This keeps the sides, and the direction of the normal, the same from step to
            // step.
            bool swap = p0->serial > p1->serial;
            PhysicsProxy* a = swap ? p1 : p0;
            PhysicsProxy* b = swap ? p0 : p1;
            uint64_t key = pairKey(a, b);
            Pair* pair = nullptr;
            // The entry is looked up again for each point, because the push_back below may move
            // the vector's storage and leave an older pointer dangling.
            for (Pair& q : nextPairs)
                if (q.key == key) {
                    pair = &q;
                    break;
                }
            if (!pair) {
                nextPairs.push_back({});
                pair = &nextPairs.back();
                pair->key = key;
                pair->a = a;
                pair->b = b;
                pair->trigger = trigger;
                btVector3 where = pt.getPositionWorldOnB();
                // Velocities are taken at the first accepted point only; later points of the same
                // pair leave them as they are. The swap has to match the one for a and b, or each
                // side would get the other's velocity.
                pair->velocityA = velocityAt(swap ? o1 : o0, where);
                pair->velocityB = velocityAt(swap ? o0 : o1, where);
            }
            // Points beyond the fixed capacity are dropped, but the pair itself still counts as
            // touching.
            if (pair->contactCount < Collision::kMaxContacts) {
                ContactPoint& c = pair->contacts[pair->contactCount++];
                c.point = tx(pt.getPositionWorldOnB());
                c.normal = swap ? -normal : normal;
                c.separation = pt.getDistance();
                c.own = a->collider;
                c.other = b->collider;
            }
        }
    }
    // diffPairs merges the two lists by key and relies on both being sorted.
    std::sort(nextPairs.begin(), nextPairs.end());
}

// Walks the old and new lists side by side. With old keys 3, 5 and new keys 5, 8, key 3 gives
// Exit, 5 gives Stay and 8 gives Enter, provided that 3 and 5 had their Enter delivered.
void PhysicsWorld::Impl::diffPairs() {
    events.clear();
    size_t i = 0, j = 0;
    // Events hold references and serials instead of proxy pointers, so deliverEvents can tell when
    // a collider has gone or been registered anew since the event was queued.
    auto add = [&](const Pair& p, EventKind k) {
        events.push_back(
            {p.key, k, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.a->serial, p.b->serial});
    };
    while (i < pairs.size() || j < nextPairs.size()) {
        if (j == nextPairs.size() || (i < pairs.size() && pairs[i].key < nextPairs[j].key)) {
            // A pair whose Enter never went out must not send an Exit.
            if (pairs[i].delivered)
                add(pairs[i], EventKind::Exit);
            ++i;
        } else if (i == pairs.size() || nextPairs[j].key < pairs[i].key) {
            add(nextPairs[j], EventKind::Enter);
            ++j;
        } else {
            // The flag moves to the new entry, so an Enter that was not delivered last time is
            // queued again in place of a Stay.
            nextPairs[j].delivered = pairs[i].delivered;
            add(nextPairs[j], pairs[i].delivered ? EventKind::Stay : EventKind::Enter);
            ++i;
            ++j;
        }
    }
    // The exits need the old contact data: deliver from a copy of the last state.
    pairs.swap(nextPairs);
}

void PhysicsWorld::Impl::deliverEvents() {
    for (size_t i = 0; i < events.size(); ++i) {
        // Copied, so the event stays intact whatever a callback does to the list.
        Event e = events[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b)
            continue;
        if (e.kind == EventKind::Exit) {
            // Both were still registered after the step, or the removal path delivered it.
            if (!current(e.a, e.serialA) || !current(e.b, e.serialB))
                continue;
            // diffPairs has already swapped the ended pair out of `pairs`, so a bare one is made
            // from the live proxies. The last contact points and velocities are not copied into
            // it.
            Pair stale;
            stale.trigger = a->trigger || b->trigger;
            stale.a = a->m_proxy;
            stale.b = b->m_proxy;
            notify(stale, e.kind);
            continue;
        }
        // `pairs` holds the new step's state by now. The lookup fails when an earlier callback had
        // the pair removed.
        Pair* p = findPair(e.key);
        if (!p || !current(e.a, e.serialA) || !current(e.b, e.serialB))
            continue;
        // Set before the callbacks run: if one of them removes a collider, dropPairs must see that
        // the pair has begun in order to send its end.
        if (e.kind == EventKind::Enter)
            p->delivered = true;
        Pair copy = *p;  // callbacks may change `pairs`
        notify(copy, e.kind);
    }
    events.clear();
}

// Stored contacts are seen from side a. For b the normals are negated and own and other exchanged.
// Relative velocity is the other side's minus the receiver's: with a at rest and b moving at 3, a
// reads 3 and b reads -3.
void PhysicsWorld::Impl::fillCollision(Collision& c, const Pair& p, bool forA) {
    c.m_collider = forA ? p.b->collider : p.a->collider;
    c.m_relativeVelocity = forA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    c.m_contactCount = p.contactCount;
    for (int i = 0; i < p.contactCount; ++i) {
        c.m_contacts[i] = p.contacts[i];
        if (!forA) {
            c.m_contacts[i].normal = -p.contacts[i].normal;
            std::swap(c.m_contacts[i].own, c.m_contacts[i].other);
        }
    }
}

// Tells side a's receivers first, then side b's. The references are taken before any callback, so
// they show when a collider is destroyed on the way.
void PhysicsWorld::Impl::notify(const Pair& p, EventKind kind) {
    Ref<Collider> ra(p.a->collider), rb(p.b->collider);
    for (int side = 0; side < 2; ++side) {
        PhysicsProxy* me = side == 0 ? p.a : p.b;
        const Ref<Collider>& mine = side == 0 ? ra : rb;
        const Ref<Collider>& other = side == 0 ? rb : ra;
        // Tested anew for each side, as the first side's callbacks may have destroyed a collider
        // or given it another proxy, which would leave `me` stale.
        if (!mine || !other || mine->m_proxy != me)
            return;  // a callback took one side out; it delivered what was due
        if (p.trigger) {
            const char* step = kind == EventKind::Enter  ? "triggerEntered"
                               : kind == EventKind::Stay ? "triggerStayed"
                                                         : "triggerLeft";
            if (kind == EventKind::Enter && Trace::on() && other->hasTag("Player") && mine->trigger)
                Trace::note("trigger entered: '" + mine->sceneObject().path() + "' by '" +
                            other->sceneObject().path() + "'");
            forReceivers(*me, [&](Behaviour& b) {
                // Looked up for every receiver, since the one before may have destroyed the other
                // collider.
                if (Collider* o = other.get())
                    World::guard(&b, step, [&] {
                        if (kind == EventKind::Enter)
                            b.triggerEntered(*o);
                        else if (kind == EventKind::Stay)
                            b.triggerStayed(*o);
                        else
                            b.triggerLeft(*o);
                    });
            });
        } else {
            Collision c;
            fillCollision(c, p, side == 0);
            const char* step = kind == EventKind::Enter  ? "collisionBegan"
                               : kind == EventKind::Stay ? "collisionStayed"
                                                         : "collisionEnded";
            forReceivers(*me, [&](Behaviour& b) {
                if (other)
                    World::guard(&b, step, [&] {
                        if (kind == EventKind::Enter)
                            b.collisionBegan(c);
                        else if (kind == EventKind::Stay)
                            b.collisionStayed(c);
                        else
                            b.collisionEnded(c);
                    });
            });
        }
    }
}

// Ends every pair of a collider that is leaving, telling only the other side. It restarts after
// each round of callbacks and still finishes, because every restart follows an erase.
void PhysicsWorld::Impl::dropPairs(PhysicsProxy& gone) {
    for (size_t i = 0; i < pairs.size();) {
        if (pairs[i].a != &gone && pairs[i].b != &gone) {
            ++i;
            continue;
        }
        // Copied and erased before any callback, so a nested dropPairs can't find the same pair
        // and report its end twice.
        Pair p = pairs[i];
        pairs.erase(pairs.begin() + static_cast<long>(i));
        if (!p.delivered)
            continue;
        PhysicsProxy* other = p.a == &gone ? p.b : p.a;
        Ref<Collider> goneRef(gone.collider);
        bool forA = other == p.a;
        if (p.trigger) {
            forReceivers(*other, [&](Behaviour& b) {
                if (Collider* g = goneRef.get())
                    World::guard(&b, "triggerLeft", [&] { b.triggerLeft(*g); });
            });
        } else {
            Collision c;
            fillCollision(c, p, forA);
            forReceivers(*other,
                         [&](Behaviour& b) { World::guard(&b, "collisionEnded", [&] { b.collisionEnded(c); }); });
        }
        i = 0;  // callbacks may have changed the list
    }
}

// ---- ignored pairs

void PhysicsWorld::ignorePair(Collider& a, Collider& b, bool ignore) {
    // Ids are stored smaller first, so (7, 3) and (3, 7) are one entry. Erasing before adding
    // keeps a repeated call from storing it twice, and is all that is needed to lift the rule.
    uint64_t ia = a.objectId(), ib = b.objectId();
    std::pair<uint64_t, uint64_t> k(std::min(ia, ib), std::max(ia, ib));
    std::erase(m->ignored, k);
    if (ignore)
        m->ignored.push_back(k);
    // Re-adding refilters their existing pairs.
    for (Collider* c : {&a, &b})
        if (PhysicsProxy* p = c->m_proxy) {
            m->unplace(*p);
            m->place(*p);
            if (p->body)
                m->refresh(*p->body);
        }
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return m->ignoredPair(a.objectId(), b.objectId());
}

void PhysicsWorld::refilterPairs() {
    for (auto& p : m->proxies)
        if (p->inWorld) {
            // Pairs that already exist are not filtered again on their own. Taking each object out
            // and adding it back makes them form anew under the current rules.
            m->removeFromWorld(*p);
            m->addToWorld(*p);
        }
    for (auto& b : m->bodies)
        m->refresh(*b);
}

}  // namespace tx
