#!/usr/bin/python
# Copyright (c) 2026 The Tarvik 95 developers
# MIT License (see the LICENSE file of Tarvik 95)
"""Sets the start-up options of a Windows 95 boot drive through tarvik95-cli."""

from __future__ import annotations

DOCUMENTATION = r"""
---
module: tarvik95_options
short_description: Set the start-up options (MSDOS.SYS) of a Windows 95 boot drive
description:
  - Runs C(tarvik95-cli --json set) on a folder or disk image that holds a
    Windows 95 boot drive, so that its MSDOS.SYS holds the options given.
  - Every rule is the program's own; the module passes the options on and
    reports what the program did.
  - Nothing is written when MSDOS.SYS already holds the values.
version_added: "2.0.1"
options:
  drive:
    description:
      - The boot drive, shown to the program as drive C - a folder, or a disk
        image file (a FAT volume, an MBR disk, a fixed VHD).
    type: path
    required: true
  partition:
    description:
      - The partition of a disk image, 1 to 4; by default the active one.
    type: int
  options:
    description:
      - The option keys of MSDOS.SYS and their values, for example
        C(BootMenu) 1 or C(BootMenuDelay) 5. A value the program would have
        to change (a delay out of its range) is refused.
    type: dict
    required: true
  registry:
    description:
      - The registry file that keeps the program's settings; by default the
        user's own.
    type: path
  executable:
    description:
      - The tarvik95-cli to run; by default the one on PATH.
    type: path
    default: tarvik95-cli
attributes:
  check_mode:
    support: full
    description: Runs C(set --dry-run); nothing is written.
  diff_mode:
    support: full
    description: The option lines before and after.
notes:
  - Shut a virtual machine down before changing its image; while it runs the
    task fails with status 3.
author:
  - The Tarvik 95 developers
"""

EXAMPLES = r"""
- name: Boot menu on, five seconds
  tarvik.tarvik95.tarvik95_options:
    drive: /var/lib/vms/win95.img
    options:
      BootMenu: 1
      BootMenuDelay: 5

- name: The second partition of a disk, with a registry of its own
  tarvik.tarvik95.tarvik95_options:
    drive: /var/lib/vms/dual.img
    partition: 2
    registry: /var/lib/tarvik95/registry.db
    options:
      Logo: 0
"""

RETURN = r"""
changed:
  description: Whether MSDOS.SYS was written (in check mode, whether it would be).
  returned: always
  type: bool
before:
  description: The sixteen options before, each a number or the text the file holds.
  returned: success
  type: dict
  sample: {"BootMenu": 0, "BootMenuDelay": 10}
after:
  description: The sixteen options after (in check mode, as they would be).
  returned: success
  type: dict
  sample: {"BootMenu": 1, "BootMenuDelay": 5}
status:
  description:
    - The exit status of tarvik95-cli - 1 refused, 2 a bad command line,
      3 the drive is in use (try again later), 4 a drive or file that cannot
      be used.
  returned: failure
  type: int
  sample: 3
msg:
  description: The program's reason, on failure.
  returned: failure
  type: str
"""

import json

from ansible.module_utils.basic import AnsibleModule


def option_text(value):
    """The value as it is typed on the command line."""
    if isinstance(value, bool):
        return "1" if value else "0"
    return str(value)


def option_lines(values):
    return "".join("%s=%s\n" % (key, value) for key, value in values.items())


def main():
    module = AnsibleModule(
        argument_spec=dict(
            drive=dict(type="path", required=True),
            partition=dict(type="int"),
            options=dict(type="dict", required=True),
            registry=dict(type="path"),
            executable=dict(type="path", default="tarvik95-cli"),
        ),
        supports_check_mode=True,
    )
    params = module.params
    drive = params["drive"]
    if params["partition"] is not None:
        drive += "@%d" % params["partition"]
    command = [params["executable"], "--json", "--drive", "C=" + drive]
    if params["registry"]:
        command += ["--registry", params["registry"]]
    command.append("set")
    if module.check_mode:
        command.append("--dry-run")
    command += ["%s=%s" % (key, option_text(value)) for key, value in params["options"].items()]

    rc, out, err = module.run_command(command)
    try:
        answer = json.loads(out)
    except ValueError:
        module.fail_json(msg="tarvik95-cli gave no JSON: " + (err.strip() or out.strip()), status=rc,
                         stderr=err, changed=False)
    if rc != 0:
        module.fail_json(msg=answer.get("error", err.strip()), status=answer.get("status", rc), stderr=err,
                         changed=False)

    after = answer["would_be"] if module.check_mode else answer["after"]
    changed = answer["would_write"] if module.check_mode else answer["changed"]
    result = dict(changed=changed, before=answer["before"], after=after, stderr=err)
    if module._diff:
        result["diff"] = dict(before=option_lines(answer["before"]), after=option_lines(after),
                              before_header="MSDOS.SYS", after_header="MSDOS.SYS")
    module.exit_json(**result)


if __name__ == "__main__":
    main()
