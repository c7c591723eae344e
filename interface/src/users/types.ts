import type { ReactNode } from 'react';

/** One account as the account commands return it. */
export interface UserDto {
  email: string;
  name: string;
  contactEmail: string;
  loginId: string;
  isStaff: boolean;
  isActive: boolean;
  /** Bytes. */
  quotaUsage: number;
  /** Bytes; null when the account has no individual quota. */
  quotaTotal: number | null;
  role: string;
  createTime: string | null;
  lastLogin: string | null;
  lastAccessTime: string | null;
}

export interface UserListDto {
  users: UserDto[];
  totalCount: number;
  page: number;
  perPage: number;
}

export interface NewUserInput {
  email: string;
  password: string;
  name?: string;
  isStaff: boolean;
  quotaTotalMb?: number;
}

/** Absent keys leave the account as it is; `quotaTotalMb: null` clears the individual quota. */
export interface UserUpdateInput {
  name?: string;
  quotaTotalMb?: number | null;
  isActive?: boolean;
  isStaff?: boolean;
}

export type ResetPasswordResultDto = { kind: 'newPassword'; password: string } | { kind: 'emailedLink'; tip: string };

/** What the user detail view hands the access section another area provides. */
export interface UserAccessSectionProps {
  user: { email: string; name: string };
  /** The groups section, handed the libraries per group (null while unknown) and the unreadable groups. */
  children: (grants: ReadonlyMap<number, number> | null, unknownGroupIds: ReadonlySet<number>) => ReactNode;
}

/** The offboarding wizard the users page hosts for one account; it calls onClose when it is done or left. */
export interface OffboardWizardProps {
  user: UserDto;
  onClose: () => void;
}

/** The onboarding wizard the users page hosts; it calls onClose when it is done or left. */
export interface OnboardWizardProps {
  onClose: () => void;
}
