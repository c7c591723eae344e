import type { ComponentType } from 'react';

/** What the server overview shows from other areas: the log of onboarding and offboarding runs. */
export interface OverviewSections {
  runLog: ComponentType | null;
}

/** Empty until the shell hands the parts in, before the overview first draws. */
export const overviewSections: OverviewSections = { runLog: null };

export function mountOverviewSections(sections: OverviewSections): void {
  Object.assign(overviewSections, sections);
}
