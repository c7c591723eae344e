import type { ComponentType } from 'react';
import type { OffboardWizardProps, OnboardWizardProps, UserAccessSectionProps } from './types';

/**
 * What the users page shows from other areas: the user's access around the groups section of the
 * detail view, and the offboarding and onboarding wizards.
 */
export interface UserDetailSections {
  access: ComponentType<UserAccessSectionProps> | null;
  offboard: ComponentType<OffboardWizardProps> | null;
  onboard: ComponentType<OnboardWizardProps> | null;
}

/** Empty until the shell hands the parts in, before the users page first draws. */
export const userDetailSections: UserDetailSections = { access: null, offboard: null, onboard: null };

export function mountUserDetailSections(sections: UserDetailSections): void {
  Object.assign(userDetailSections, sections);
}
