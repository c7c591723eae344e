import type { ComponentType } from 'react';
import type { UserAccessSectionProps } from './types';

/** The section the user detail view shows from another area: the user's access, around the groups section. */
export interface UserDetailSections {
  access: ComponentType<UserAccessSectionProps> | null;
}

/** Empty until the shell hands in the section, before the users page first draws. */
export const userDetailSections: UserDetailSections = { access: null };

export function mountUserDetailSections(sections: UserDetailSections): void {
  Object.assign(userDetailSections, sections);
}
