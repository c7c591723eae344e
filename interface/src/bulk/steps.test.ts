import { describe, expect, it } from 'vitest';
import { i18n } from '@/i18n';
import { bulkStepLabel, groupStepsBySection } from './steps';
import type { BulkStep } from './types';

const text = (step: BulkStep) => {
  const label = bulkStepLabel(step);
  return i18n.getFixedT('en')(label.key, label.values);
};

describe('bulk step helpers', () => {
  it.each<[BulkStep, string]>([
    [{ kind: 'removeFromGroup', groupId: 3, groupName: 'Sales' }, 'Remove from “Sales”'],
    [{ kind: 'revokeShare', repoId: 'r1', repoName: 'Plans' }, 'Revoke share on “Plans”'],
    [
      { kind: 'transferLibrary', repoId: 'r2', repoName: 'Books', newOwner: 'kim@x.test', reshare: true },
      'Transfer “Books” to kim@x.test',
    ],
    [{ kind: 'revokeLink', linkKind: 'share', token: 'abc', name: 'report.pdf' }, 'Revoke link “report.pdf”'],
    [{ kind: 'revokeLink', linkKind: 'upload', token: 'f00d', name: '' }, 'Revoke link “f00d”'],
    [{ kind: 'deactivate' }, 'Deactivate the account'],
    [{ kind: 'addToGroup', groupId: 9, groupName: 'R&D <core>' }, 'Add to “R&D <core>”'],
  ])('labels %j', (step, expected) => {
    expect(text(step)).toBe(expected);
  });

  it('groups steps in the fixed section order, keeping plan order inside, and drops empty sections and unknown kinds', () => {
    const steps = [
      { kind: 'deactivate' },
      { kind: 'revokeLink', linkKind: 'share', token: 't2', name: 'b' },
      { kind: 'removeFromGroup', groupId: 2, groupName: 'B' },
      { kind: 'somethingNew' },
      { kind: 'revokeLink', linkKind: 'upload', token: 't1', name: 'a' },
      { kind: 'removeFromGroup', groupId: 1, groupName: 'A' },
    ] as BulkStep[];
    const sections = groupStepsBySection(steps);
    expect(sections.map((section) => [section.sectionKey, section.steps])).toEqual([
      ['bulk.sectionRemoveFromGroup', [steps[2], steps[5]]],
      ['bulk.sectionRevokeLink', [steps[1], steps[4]]],
      ['bulk.sectionDeactivate', [steps[0]]],
    ]);
    expect(groupStepsBySection([])).toEqual([]);
  });
});
