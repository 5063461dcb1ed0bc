#!/usr/bin/env python3
"""Finds the drive lines of a driving scenario by playing it through the headless driver.

Each decision replays the script so far, reads the car's (and the target's) state with `get`,
and appends one `drive THROTTLE STEER [BRAKE]` held for a few frames. The run is deterministic,
so the lines it prints replay the same route exactly; paste them into the scenario. Rerun it
when the car model's tuning or the level's layout changes:

    tools/drive_pilot.py harbour  > lines.txt   # level 0: the jeep to the harbour gate
    tools/drive_pilot.py chase    > lines.txt   # level 2: ram the getaway car four times

--exe names the bluelight to run (default: build/release/bluelight).
"""
import argparse
import math
import re
import subprocess
import sys

FRAMES = 6  # frames per decision


def run(exe, lines):
    p = subprocess.run([exe, '--headless', '--script', '-'], input='\n'.join(lines) + '\n',
                       capture_output=True, text=True)
    if p.returncode == 2:
        sys.exit(p.stderr)
    return dict(m.groups() for m in re.finditer(r'^(\S+) = (.*)$', p.stdout, re.M))


def vec(text):
    return [float(x) for x in text.strip('()').split(',')]


def steer_towards(pos, euler, target, full_lock_degrees=15):
    want = math.degrees(math.atan2(target[0] - pos[0], target[2] - pos[2]))
    error = (want - euler[1] + 180) % 360 - 180
    return max(-1.0, min(1.0, error / full_lock_degrees))


def drive(throttle, steer, brake=None):
    # One decimal: fewer distinct lines, and the merged script stays short.
    s = f'{steer:.1f}'.replace('-0.0', '0.0')
    return f'drive {throttle:g} {s}' + (f' {brake:g}' if brake is not None else '')


class Harbour:
    prefix = ['prefs CurrentLevelGameplay 0', 'boot Gameplay', 'frames 1', 'press /SkipButton',
              'frames 60']
    car = '/Level0/Jeep'
    probes = ['/Level0/HarbourGateTrigger.active']
    gate = (250, 0, 405)

    def decide(self, state):
        if state['/Level0/HarbourGateTrigger.active'] == 'false':
            return None
        pos, euler = vec(state[self.car + '.position']), vec(state[self.car + '.euler'])
        return drive(1, steer_towards(pos, euler, self.gate))


class Chase:
    prefix = ['prefs CurrentLevelGameplay 2', 'boot Gameplay', 'frames 1', 'press /SkipButton',
              'frames 60', 'press /EngineButton']
    car = '/PoliceVehicles/PoliceCar0'
    suspect = '/Level2/SuspectCar'
    probes = [suspect + '.position', suspect + '.velocity', '/HUD/ChaseBar/Fill.fill']

    def __init__(self):
        self.fill, self.backoff = 1.0, 0

    def decide(self, state):
        fill = float(state['/HUD/ChaseBar/Fill.fill'])
        if fill <= 0:
            return None
        if fill < self.fill:
            self.backoff = 4  # a ram: brake away before the next one
        self.fill = fill
        pos, euler = vec(state[self.car + '.position']), vec(state[self.car + '.euler'])
        at, v = vec(state[self.suspect + '.position']), vec(state[self.suspect + '.velocity'])
        lead = min(1.0, math.dist(pos, at) / 30)
        steer = steer_towards(pos, euler, (at[0] + v[0] * lead, 0, at[2] + v[2] * lead))
        if self.backoff > 0:
            self.backoff -= 1
            return drive(0, steer, 1)
        return drive(1, steer)


def merged(lines):
    out = []
    for d in lines:
        if out and out[-2] == d:
            out[-1] = f'frames {int(out[-1].split()[1]) + FRAMES}'
        else:
            out += [d, f'frames {FRAMES}']
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('plan', choices=['harbour', 'chase'])
    parser.add_argument('--exe', default='build/release/bluelight')
    parser.add_argument('--decisions', type=int, default=600)
    args = parser.parse_args()
    plan = Harbour() if args.plan == 'harbour' else Chase()
    chosen = []
    for _ in range(args.decisions):
        script = plan.prefix + sum(([d, f'frames {FRAMES}'] for d in chosen), [])
        probes = [plan.car + '.position', plan.car + '.euler'] + plan.probes
        line = plan.decide(run(args.exe, script + ['get ' + p for p in probes]))
        if line is None:
            break
        chosen.append(line)
    else:
        sys.exit('no result within the decisions allowed')
    print('\n'.join(merged(chosen)))


if __name__ == '__main__':
    main()
